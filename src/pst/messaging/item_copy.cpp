#include "pst/messaging/item_copy.h"

#include "pst/error.h"
#include "pst/ltp/pc_builder.h"
#include "pst/ltp/tc_builder.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/store_tables.h"
#include "pst/messaging/stored_message_check.h"
#include "pst/ndb/write_format.h"

namespace pst::messaging {
namespace {

constexpr ltp::PropId kFirstNamedId = 0x8000;
constexpr int kMaxEmbeddingDepth = 32;

// What an item is known by: its contents table row and its summary.
bool isSummary(ltp::PropId id) { return ItemSummary::reads(id) || isContentsColumn(id); }

class Mapper {
public:
    Mapper(const NameToIdMap& source, NameMapWriter& target) : source_(source), target_(target) {}

    std::optional<ltp::PropId> map(ltp::PropId id) const {
        if (id < kFirstNamedId) return id;
        return target_.idFor(source_, id);
    }

    // Each property of `pc` that means something in the new store, read by `read` (get or
    // stored) and checked, with its id there; an object reference is no value to copy. A type
    // this engine does not know goes as its stored bytes.
    template <typename Read, typename Use>
    void forEachCopied(const ltp::PropertyContext& pc, Read read, Use use) const {
        for (const auto id : pc.propertyIds()) {
            const auto mapped = map(id);
            if (!mapped) continue;
            auto value = read(id);
            if (!value) continue;
            if (value->type != ltp::kPtObject) use(*mapped, *value);
        }
    }

    PropertyMap properties(const ltp::PropertyContext& pc) const {
        PropertyMap out;
        forEachCopied(pc, [&](ltp::PropId id) { return pc.get(id); },
                      [&](ltp::PropId id, ltp::PropertyValue& value) { out[id] = std::move(value); });
        return out;
    }

    PropertyMap recipient(Recipient recipient) const {
        PropertyMap out;
        for (auto& [id, value] : recipient.properties) {
            if (id == ltp::kPropLtpRowId || id == ltp::kPropLtpRowVer) continue;
            if (const auto mapped = map(id)) out[*mapped] = std::move(value);
        }
        return out;
    }

    // The message laid out for the new store straight from its source: values that lie in the
    // source's heap are not copied on their way (only those kept in subnodes are read), and no
    // property is held in a map in between. The same checks as properties() make.
    ndb::NodeContent node(const Message& source, int depth, bool unicode) const {
        ltp::PropertyContextBuilder pc(unicode);
        copyProperties(source.properties(), pc);
        std::vector<PropertyMap> recipients;
        for (auto& recipient : source.recipients()) recipients.push_back(this->recipient(std::move(recipient)));
        std::vector<AttachmentNode> attachments;
        for (const auto nid : source.attachmentIds()) {
            const auto attachment = source.attachment(nid);
            const auto& properties = attachment.properties();
            ltp::PropertyContextBuilder attachmentPc(unicode);
            copyProperties(properties, attachmentPc);
            std::optional<ndb::NodeContent> embedded;
            if (attachment.isEmbeddedMessage() && depth < kMaxEmbeddingDepth &&
                properties.typeOf(tag::kAttachDataObject) == ltp::kPtObject)
                embedded = node(attachment.embeddedMessage(), depth + 1, unicode);
            // The table's columns are no named properties: their ids are the same in both stores.
            auto row = attachmentRow([&](ltp::PropId id) -> std::optional<ltp::PropertyValue> {
                auto value = properties.get(id);
                if (value && value->type == ltp::kPtObject) return std::nullopt;
                return value;
            });
            attachments.push_back({std::move(row), attachmentNode(attachmentPc, std::move(embedded))});
        }
        return assembleMessageNode(pc.build(), recipients, std::move(attachments), unicode);
    }

    // Those of the message's properties its contents table row and its summary read.
    PropertyMap summary(const ltp::PropertyContext& pc) const {
        PropertyMap out;
        for (const auto id : pc.propertyIds()) {
            const auto mapped = map(id);
            if (!mapped || !isSummary(*mapped)) continue;
            auto value = pc.get(id);
            if (value && value->type != ltp::kPtObject) out[*mapped] = std::move(*value);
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
    // A large value's blocks are copied as the source stores them (they are checked, not
    // decoded) when they fit the new store's blocks: from a Unicode store into an ANSI one.
    // Smaller values in subnodes are read, since the new store may keep them in its heap.
    static bool takesAsStored(const ndb::Node& data, const ltp::PropertyContextBuilder& out) {
        const auto& db = *data.database();
        return data.size() > ndb::kHeapMaxAllocation && !db.largePages() &&
               db.maxBlockData() <= out.maxBlockData();
    }

    void copyProperties(const ltp::PropertyContext& pc, ltp::PropertyContextBuilder& out) const {
        forEachCopied(pc, [&](ltp::PropId id) { return pc.stored(id); },
                      [&](ltp::PropId id, const ltp::PropertyContext::StoredValue& value) {
                          if (value.subnode && takesAsStored(*value.subnode, out)) {
                              out.setStoredData(id, value.type, *value.subnode);
                          } else if (value.subnode) {
                              out.set(id, {value.type, value.subnode->read()});
                          } else {
                              out.setView(id, value.type, value.bytes);
                          }
                      });
    }

    const NameToIdMap& source_;
    NameMapWriter& target_;
};

}  // namespace

MessageContent readMessageForCopy(const Message& source, const NameToIdMap& sourceNames,
                                  StoreWriter& target) {
    if (!target.takesStoredMessagesFrom(*source.node().database(), sourceNames)) {
        const Mapper mapper(sourceNames, target.names());
        MessageContent content;
        content.built = mapper.node(source, 0, target.unicode());
        content.properties = mapper.summary(source.properties());
        return content;
    }
    try {
        checkStoredMessage(source);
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
