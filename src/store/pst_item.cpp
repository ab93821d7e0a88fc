#include "store/pst_item.h"

#include "pst/messaging/item_copy.h"
#include "store/engine_errors.h"
#include "store/source_names.h"
#include "store/written_items.h"

namespace store {

PstItem::PstItem(pst::messaging::Message message) : message_(std::move(message)) {}

// A file opened from the contract is never written: Quoravel changes no PST it did not create.
void PstItem::ItemFlagA(bool) { ReadOnlyFile("Changing an item's read flag"); }

void PstItem::ItemFlagB(bool) { ReadOnlyFile("Changing an item's sent flag"); }

void PstItem::SaveItem() { ReadOnlyFile("Saving an item"); }

void PstItem::CopyItemTo(Item& target) const {
    auto* written = dynamic_cast<WrittenItem*>(&target);
    if (!written)
        throw StoreError(pst::Status::NotAvailable,
                         "An item can only be copied into a new item of a PST file being created.");
    std::shared_ptr<const pst::messaging::NameToIdMap> names;
    try {
        names = Guarded([&] { return SourceNames(message_.node().database()); });
    } catch (const StoreError& error) {
        throw StoreError(pst::Status::StoreUnreadable, error.description());
    }
    written->Receive([message = message_, names = std::move(names)](pst::messaging::StoreWriter& writer,
                                                                     bool whole) {
        return whole ? pst::messaging::readMessageContent(message, *names, writer.names())
                     : pst::messaging::readMessageForCopy(message, *names, writer);
    });
}

}  // namespace store
