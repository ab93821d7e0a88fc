#pragma once
// A folder's items: the messages of its contents table, in row order, read one by one (and the
// next few read ahead, for a reader going through them in order).

#include <memory>
#include <vector>

#include "pst/messaging/message_store.h"
#include "store/contract.h"

namespace store {

class PstItems : public Items {
public:
    PstItems(std::shared_ptr<const pst::messaging::MessageStore> store,
             std::vector<pst::ndb::Nid> messageIds);

    std::uint32_t Count() const override;
    std::shared_ptr<Item> At(std::uint32_t position) const override;
    std::shared_ptr<Item> NewItem(const std::optional<std::string>& messageClass) override;

private:
    std::shared_ptr<const pst::messaging::MessageStore> store_;
    std::shared_ptr<const std::vector<pst::ndb::Nid>> messageIds_;
};

}  // namespace store
