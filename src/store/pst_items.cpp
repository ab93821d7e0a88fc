#include "store/pst_items.h"

#include "store/engine_errors.h"
#include "store/pst_item.h"

namespace store {

PstItems::PstItems(std::shared_ptr<const pst::messaging::MessageStore> store,
                   std::vector<pst::ndb::Nid> messageIds)
    : store_(std::move(store)),
      messageIds_(std::make_shared<const std::vector<pst::ndb::Nid>>(std::move(messageIds))) {}

std::uint32_t PstItems::Count() const { return static_cast<std::uint32_t>(messageIds_->size()); }

std::shared_ptr<Item> PstItems::At(std::uint32_t position) const {
    if (position < 1 || position > messageIds_->size()) return nullptr;
    return Guarded([&] {
        store_->database()->expectNodesInOrder(messageIds_, position - 1);
        return std::make_shared<PstItem>(store_->message((*messageIds_)[position - 1]));
    });
}

std::shared_ptr<Item> PstItems::NewItem(const std::optional<std::string>&) {
    ReadOnlyFile("Creating an item");
}

}  // namespace store
