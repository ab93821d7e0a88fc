#include "store/pst_item.h"

#include "pst/messaging/item_copy.h"
#include "pst/messaging/property_tags.h"
#include "store/source_names.h"
#include "store/written_items.h"
#include "store/engine_errors.h"

namespace store {

namespace tag = pst::messaging::tag;

PstItem::PstItem(pst::messaging::Message message) : message_(std::move(message)) {}

std::string PstItem::ItemSubject() const {
    return Guarded([&] { return message_.subject(); });
}

std::string PstItem::MessageClass() const {
    return Guarded([&] { return message_.text(tag::kMessageClass).value_or(std::string()); });
}

// The SMTP address when the item has one: an Exchange sender's PidTagSenderEmailAddress is an
// X.500 name that no split by address could use.
std::string PstItem::SenderEmailAddress() const {
    return Guarded([&] {
        auto smtp = message_.text(tag::kSenderSmtpAddress);
        if (smtp && !smtp->empty()) return std::move(*smtp);
        return message_.text(tag::kSenderEmailAddress).value_or(std::string());
    });
}

std::string PstItem::SenderName() const {
    return Guarded([&] { return message_.text(tag::kSenderName).value_or(std::string()); });
}

FileTime PstItem::ItemPrimaryDate() const {
    return Guarded([&] {
        const auto delivered = message_.integer(tag::kMessageDeliveryTime);
        if (!delivered) throw StoreError(pst::Status::NotFound, "The item has no delivery time.");
        return *delivered;
    });
}

FileTime PstItem::ItemFallbackDate() const {
    return Guarded([&] {
        if (auto submitted = message_.integer(tag::kClientSubmitTime)) return *submitted;
        if (auto created = message_.integer(tag::kCreationTime)) return *created;
        throw StoreError(pst::Status::NotFound, "The item has neither a submit nor a creation time.");
    });
}

std::int64_t PstItem::ItemSize() const {
    return Guarded([&] {
        const auto size = message_.integer(tag::kMessageSize);
        if (!size) throw StoreError(pst::Status::NotFound, "The item has no size.");
        return *size;
    });
}

std::int32_t PstItem::Flags() const {
    return Guarded([&] {
        return static_cast<std::int32_t>(message_.integer(tag::kMessageFlags).value_or(0));
    });
}

bool PstItem::ItemFlagA() const { return (Flags() & pst::messaging::kMessageFlagRead) != 0; }

bool PstItem::ItemFlagB() const { return (Flags() & pst::messaging::kMessageFlagUnsent) == 0; }

// A file opened from the contract is never written: Quoravel changes no PST it did not create.
void PstItem::ItemFlagA(bool) { ReadOnlyFile("Changing an item's read flag"); }

void PstItem::ItemFlagB(bool) { ReadOnlyFile("Changing an item's sent flag"); }

void PstItem::SaveItem() { ReadOnlyFile("Saving an item"); }

void PstItem::CopyItemTo(Item& target) const {
    auto* written = dynamic_cast<WrittenItem*>(&target);
    if (!written)
        throw StoreError(pst::Status::NotAvailable,
                         "An item can only be copied into a new item of a PST file being created.");
    written->Receive([message = message_, names = SourceNames(message_.node().database())](
                         pst::messaging::StoreWriter& writer, bool whole) {
        return whole ? pst::messaging::readMessageContent(message, *names, writer.names())
                     : pst::messaging::readMessageForCopy(message, *names, writer);
    });
}

}  // namespace store
