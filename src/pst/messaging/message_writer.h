#pragma once
// Lays out a message as a node: its property context, the recipients table (subnode 0x692), the
// attachments table (subnode 0x671) and one attachment PC per attachment in a subnode of its
// own; an embedded message becomes a subnode of its attachment, named by the attachment's object
// reference.

#include <functional>
#include <optional>
#include <vector>

#include "pst/ltp/pc_builder.h"
#include "pst/messaging/message_content.h"
#include "pst/ndb/node_content.h"

namespace pst::messaging {

ndb::NodeContent buildMessageNode(const MessageContent& message, bool unicode);

// The same from parts already laid out, for a copy that builds them from another store's
// message without holding its properties in between.
struct AttachmentNode {
    PropertyMap row;  // what its row in the attachments table shows (attachmentRow)
    ndb::NodeContent node;
};
ndb::NodeContent assembleMessageNode(ndb::NodeContent properties, const std::vector<PropertyMap>& recipients,
                                     std::vector<AttachmentNode> attachments, bool unicode);
// An attachment's node from its properties (without an object reference), an embedded
// message's node, when it has one, becoming its subnode.
ndb::NodeContent attachmentNode(ltp::PropertyContextBuilder& pc, std::optional<ndb::NodeContent> embedded);
// Those of an attachment's properties its table row shows, each looked up through `get`.
PropertyMap attachmentRow(const std::function<std::optional<ltp::PropertyValue>(ltp::PropId)>& get);

// A string value as PT_UNICODE (an 8-bit string is converted, every stored character kept,
// a terminating NUL too; others unchanged).
ltp::PropertyValue asUnicodeValue(const ltp::PropertyValue& value);

}  // namespace pst::messaging
