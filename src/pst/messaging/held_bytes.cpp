#include "pst/messaging/held_bytes.h"

namespace pst::messaging {
namespace {

std::uint64_t propertyBytes(const PropertyMap& properties) {
    std::uint64_t bytes = 0;
    for (const auto& [id, value] : properties) bytes += value.bytes.size();
    return bytes;
}

}  // namespace

// A subnode tree that names itself is refused by the database as damage, so this ends.
std::uint64_t heldBytes(const ndb::Node& node) {
    std::uint64_t bytes = node.size();
    for (const auto& subnode : node.subnodes()) bytes += heldBytes(subnode);
    return bytes;
}

std::uint64_t heldBytes(const ndb::NodeContent& node) {
    std::uint64_t bytes = 0;
    for (const auto& block : node.blocks) bytes += block.size();
    for (const auto& sub : node.subnodes) bytes += sub.storedData ? heldBytes(*sub.storedData) : heldBytes(sub.content);
    return bytes;
}

std::uint64_t heldBytes(const MessageContent& content) {
    if (content.stored) return heldBytes(*content.stored);
    if (content.built) return heldBytes(*content.built);
    std::uint64_t bytes = propertyBytes(content.properties);
    for (const auto& recipient : content.recipients) bytes += propertyBytes(recipient);
    for (const auto& attachment : content.attachments) {
        bytes += propertyBytes(attachment.properties);
        if (attachment.embedded) bytes += heldBytes(*attachment.embedded);
    }
    return bytes;
}

}  // namespace pst::messaging
