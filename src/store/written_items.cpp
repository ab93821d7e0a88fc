#include "store/written_items.h"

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

void WrittenItem::ItemFlagA(bool value) { ChangeFlags(pst::messaging::withRead, value); }

void WrittenItem::ItemFlagB(bool value) { ChangeFlags(pst::messaging::withSent, value); }

void WrittenItem::ChangeFlags(std::int32_t (*change)(std::int32_t flags, bool on), bool on) {
    RequireUnsaved("Changing its flags");
    Guarded([&] {
        const std::int32_t before = Summary().flags();
        const std::int32_t flags = change(before, on);
        if (flags == before && content_.properties.count(tag::kMessageFlags)) return;
        // A message copied as a whole node keeps its properties as they are: this one changes.
        if (content_.laidOut()) content_ = read_(*OpenWriter(writer_), true);
        content_.properties[tag::kMessageFlags] = pst::ltp::int32Value(flags);
    });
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
    content_.built.reset();
}

}  // namespace store
