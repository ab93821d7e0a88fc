#include "pst/messaging/item_copy.h"

#include "pst/error.h"
#include "pst/ltp/tc_builder.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/store_tables.h"
#include "pst/messaging/stored_message_check.h"
#include "pst/util/little_endian.h"

namespace pst::messaging {
namespace {

constexpr ltp::PropId kFirstNamedId = 0x8000;
constexpr int kMaxEmbeddingDepth = 32;

class Mapper {
public:
    Mapper(const NameToIdMap& source, NameMapWriter& target) : source_(source), target_(target) {}

    std::optional<ltp::PropId> map(ltp::PropId id) const {
        if (id < kFirstNamedId) return id;
        const auto named = source_.lookup(id);
        if (!named) return std::nullopt;
        return target_.idOf(*named, duplicateIndex(id, *named));
    }

    // How many lower ids of the source's map name the same property.
    std::size_t duplicateIndex(ltp::PropId id, const NamedProperty& named) const {
        std::size_t before = 0;
        for (const auto& [known, property] : source_.entries())
            if (known < id && property == named) ++before;
        return before;
    }

    PropertyMap properties(const ltp::PropertyContext& pc) const {
        PropertyMap out;
        for (const auto id : pc.propertyIds()) {
            const auto mapped = map(id);
            if (!mapped) continue;
            auto value = pc.get(id);
            if (!value) continue;
            // A type no property has is damage: copied as it is, it would make the copy damaged.
            if (!ltp::isKnownType(value->type)) {
                throw Error(Status::Corrupt, "The file is damaged: property " + util::hex(id) + " has the unknown type " +
                                                 util::hex(value->type));
            }
            if (value->type != ltp::kPtObject) out[*mapped] = std::move(*value);
        }
        return out;
    }

    PropertyMap recipient(const Recipient& recipient) const {
        PropertyMap out;
        for (const auto& [id, value] : recipient.properties) {
            if (id == ltp::kPropLtpRowId || id == ltp::kPropLtpRowVer) continue;
            if (const auto mapped = map(id)) out[*mapped] = value;
        }
        return out;
    }

    MessageContent message(const Message& source, int depth) const {
        MessageContent content;
        content.properties = properties(source.properties());
        for (const auto& recipient : source.recipients())
            content.recipients.push_back(this->recipient(recipient));
        for (const auto nid : source.attachmentIds()) {
            const auto attachment = source.attachment(nid);
            AttachmentContent copy;
            copy.properties = properties(attachment.properties());
            if (attachment.isEmbeddedMessage() && depth < kMaxEmbeddingDepth &&
                attachment.properties().typeOf(tag::kAttachDataObject) == ltp::kPtObject)
                copy.embedded = std::make_shared<MessageContent>(
                    message(attachment.embeddedMessage(), depth + 1));
            content.attachments.push_back(std::move(copy));
        }
        return content;
    }

private:
    const NameToIdMap& source_;
    NameMapWriter& target_;
};

// What an item is known by: its contents table row and its summary.
bool isSummary(ltp::PropId id) { return ItemSummary::reads(id) || isContentsColumn(id); }

}  // namespace

MessageContent readMessageForCopy(const Message& source, const NameToIdMap& sourceNames,
                                  StoreWriter& target) {
    if (!target.takesStoredMessagesFrom(*source.node().database(), sourceNames))
        return readMessageContent(source, sourceNames, target.names());
    try {
        checkStoredMessage(source.node());
    } catch (const Error& e) {
        if (e.status() != Status::Corrupt) throw;
        // Damage is never copied: the whole message is read instead, which fails when the
        // damage is in what a copy needs.
        return readMessageContent(source, sourceNames, target.names());
    }
    MessageContent content;
    const auto& pc = source.properties();
    for (const auto id : pc.propertyIds()) {
        if (!isSummary(id)) continue;
        if (auto value = pc.get(id)) content.properties[id] = std::move(*value);
    }
    content.stored = source.node();
    return content;
}

MessageContent readMessageContent(const Message& source, const NameToIdMap& sourceNames,
                                  NameMapWriter& targetNames) {
    return Mapper(sourceNames, targetNames).message(source, 0);
}

}  // namespace pst::messaging
