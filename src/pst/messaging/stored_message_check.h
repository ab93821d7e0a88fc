#pragma once
// Before a message is taken as it is stored (its blocks copied unchanged into a store of the
// same format), its structures are read as a reader of the new file would read them: the heap
// and property context of the message, of each attachment and embedded message, and the heap,
// columns, row index, rows and cells of its recipient and attachment tables. A block's CRC only says that
// it holds what was written; this says that what was written reads back, so that damage is
// never carried into a copy that is then reported sound. Large values in subnodes are not read
// here: their blocks are checked (CRC) as they are copied. Memory grows with one table.

#include "pst/messaging/message.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

// Throws pst::Error(Corrupt) naming the first structure that does not read.
void checkStoredMessage(const ndb::Node& message);
// The same for a message already open, whose property context is not read again.
void checkStoredMessage(const Message& message);

}  // namespace pst::messaging
