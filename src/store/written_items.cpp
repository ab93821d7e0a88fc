#include "store/written_items.h"

#include "pst/messaging/message.h"
#include "pst/messaging/property_tags.h"
#include "store/engine_errors.h"
#include "store/pst_folder.h"

namespace store {

namespace tag = pst::messaging::tag;
using pst::messaging::MessageContent;

std::uint32_t WrittenItems::Count() const {
    return Guarded([&] { return static_cast<std::uint32_t>(OpenWriter(writer_)->messageCount(folder_)); });
}

std::shared_ptr<Item> WrittenItems::At(std::uint32_t position) const {
    return Guarded([&]() -> std::shared_ptr<Item> {
        if (position < 1 || position > OpenWriter(writer_)->messageCount(folder_)) return nullptr;
        MessageContent row;
        row.properties = writer_->messageRow(folder_, position - 1);
        return std::make_shared<WrittenItem>(writer_, folder_, std::move(row), true);
    });
}

std::shared_ptr<Item> WrittenItems::NewItem(const std::optional<std::string>& messageClass) {
    return Guarded([&]() -> std::shared_ptr<Item> {
        const auto& container = OpenWriter(writer_)->containerClass(folder_);
        MessageContent content;
        const auto text = messageClass.value_or(MessageClassOfContainer(container));
        content.properties[tag::kMessageClass] = pst::ltp::unicodeValue(text);
        content.properties[tag::kMessageFlags] =
            pst::ltp::int32Value(pst::messaging::kMessageFlagRead | pst::messaging::kMessageFlagUnsent);
        return std::make_shared<WrittenItem>(writer_, folder_, std::move(content), false);
    });
}

WrittenItem::WrittenItem(WriterPtr writer, pst::ndb::Nid folder, MessageContent content, bool saved)
    : writer_(std::move(writer)), folder_(folder), content_(std::move(content)), saved_(saved) {}

std::optional<std::string> WrittenItem::Text(pst::ltp::PropId id) const {
    const auto found = content_.properties.find(id);
    if (found == content_.properties.end()) return std::nullopt;
    return Guarded([&] { return found->second.asString(); });
}

std::optional<std::int64_t> WrittenItem::Integer(pst::ltp::PropId id) const {
    const auto found = content_.properties.find(id);
    if (found == content_.properties.end()) return std::nullopt;
    return Guarded([&] { return found->second.asInt64(); });
}

// Without the prefix-length marker some subjects start with (U+0001 and one character).
std::string WrittenItem::ItemSubject() const {
    auto subject = Text(tag::kSubject).value_or(std::string());
    if (subject.size() >= 2 && subject[0] == '\x01') {
        std::size_t skip = 2;
        while (skip < subject.size() && (static_cast<unsigned char>(subject[skip]) & 0xC0) == 0x80) ++skip;
        subject.erase(0, skip);
    }
    return subject;
}

std::string WrittenItem::MessageClass() const { return Text(tag::kMessageClass).value_or(std::string()); }

std::string WrittenItem::SenderEmailAddress() const {
    auto smtp = Text(tag::kSenderSmtpAddress);
    if (smtp && !smtp->empty()) return *smtp;
    return Text(tag::kSenderEmailAddress).value_or(std::string());
}

std::string WrittenItem::SenderName() const { return Text(tag::kSenderName).value_or(std::string()); }

FileTime WrittenItem::ItemPrimaryDate() const {
    if (auto delivered = Integer(tag::kMessageDeliveryTime)) return *delivered;
    throw StoreError(pst::Status::NotFound, "The item has no delivery time.");
}

FileTime WrittenItem::ItemFallbackDate() const {
    if (auto submitted = Integer(tag::kClientSubmitTime)) return *submitted;
    if (auto created = Integer(tag::kCreationTime)) return *created;
    throw StoreError(pst::Status::NotFound, "The item has neither a submit nor a creation time.");
}

std::int64_t WrittenItem::ItemSize() const {
    if (auto size = Integer(tag::kMessageSize)) return *size;
    throw StoreError(pst::Status::NotFound, "The item has no size.");
}

bool WrittenItem::ItemFlagA() const {
    return (Integer(tag::kMessageFlags).value_or(0) & pst::messaging::kMessageFlagRead) != 0;
}

bool WrittenItem::ItemFlagB() const {
    return (Integer(tag::kMessageFlags).value_or(0) & pst::messaging::kMessageFlagUnsent) == 0;
}

void WrittenItem::ItemFlagA(bool value) { SetFlag(pst::messaging::kMessageFlagRead, value); }

void WrittenItem::ItemFlagB(bool value) { SetFlag(pst::messaging::kMessageFlagUnsent, !value); }

void WrittenItem::SetFlag(std::int32_t bit, bool on) {
    RequireUnsaved("Changing its flags");
    const auto before = static_cast<std::uint32_t>(Integer(tag::kMessageFlags).value_or(0));
    const auto flags = on ? (before | static_cast<std::uint32_t>(bit)) : (before & ~static_cast<std::uint32_t>(bit));
    if (flags == before && content_.properties.count(tag::kMessageFlags)) return;
    // A message copied as it is stored keeps its properties as they are: this one changes.
    if (content_.stored) Guarded([&] { content_ = read_(*OpenWriter(writer_), true); });
    content_.properties[tag::kMessageFlags] = pst::ltp::int32Value(static_cast<std::int32_t>(flags));
}

void WrittenItem::RequireUnsaved(const std::string& what) const {
    if (saved_)
        throw StoreError(pst::Status::NotAvailable, what + " of an item already saved is not possible.");
}

void WrittenItem::CopyItemTo(Item&) const {
    throw StoreError(pst::Status::NotAvailable,
                     "An item of a store being written cannot be copied until the store is closed.");
}

void WrittenItem::Receive(Reader read) {
    RequireUnsaved("Copying into it");
    Guarded([&] { content_ = read(*OpenWriter(writer_), false); });
    read_ = std::move(read);
}

void WrittenItem::SaveItem() {
    RequireUnsaved("Saving it again");
    Guarded([&] { OpenWriter(writer_)->addMessage(folder_, content_); });
    saved_ = true;
    read_ = nullptr;
    content_.recipients.clear();
    content_.attachments.clear();
    content_.stored.reset();
}

}  // namespace store
