#pragma once
// How many bytes an item takes, for an item that does not say (it has no PidTagMessageSize): the
// data of its node and of every subnode below it (its recipients, attachments and their data,
// embedded messages), or, for a message on its way into a new store, the bytes of its property
// values, recipients and attachments (of the node it becomes, when it comes laid out already). Reads only the node and subnode trees, never the data;
// throws pst::Error as they do.

#include <cstdint>

#include "pst/messaging/message_content.h"
#include "pst/ndb/node_content.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

std::uint64_t heldBytes(const ndb::Node& node);
std::uint64_t heldBytes(const ndb::NodeContent& node);
std::uint64_t heldBytes(const MessageContent& content);

}  // namespace pst::messaging
