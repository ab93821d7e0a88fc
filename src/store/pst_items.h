#pragma once
// A folder's items: the messages of its contents table, in row order, read one by one. Copying
// them one after the other reads the next ones ahead on another thread (ndb::NodeReadAhead).

#include <memory>
#include <vector>

#include "pst/messaging/message_store.h"
#include "pst/ndb/node_read_ahead.h"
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
    std::shared_ptr<pst::ndb::NodeReadAhead> readAhead_;  // started by the first copy
};

}  // namespace store
