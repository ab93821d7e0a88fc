#pragma once
// Reads a whole message of one store for writing into another: every property, recipients,
// attachments with their data and embedded messages, recursively. Named properties are looked up
// in the source's name-to-id map and given the target store's ids; a named id the source's map
// does not know means nothing in the target and is left out.

#include "pst/messaging/message.h"
#include "pst/messaging/message_content.h"
#include "pst/messaging/name_map_writer.h"
#include "pst/messaging/name_to_id_map.h"
#include "pst/messaging/store_writer.h"

namespace pst::messaging {

MessageContent readMessageContent(const Message& source, const NameToIdMap& sourceNames,
                                  NameMapWriter& targetNames);

// The same message for `target`, taken as it is stored when the target can take it so and its
// structures read back (checkStoredMessage): then only the properties its contents table row and
// the item's summary need are read, and the rest is copied block for block when it is saved.
// Otherwise the whole message, laid out at once as the node it becomes in `target` (with the
// same few properties beside it); throws pst::Error when it cannot be read.
MessageContent readMessageForCopy(const Message& source, const NameToIdMap& sourceNames,
                                  StoreWriter& target);

}  // namespace pst::messaging
