#pragma once
// A store of the contract over one open PST file.

#include <memory>

#include "pst/messaging/message_store.h"
#include "store/contract.h"

namespace store {

class PstStore : public Store {
public:
    explicit PstStore(std::shared_ptr<const pst::messaging::MessageStore> store);

    int StoreKindCode() const override;
    bool IsOfflineStore() const override;
    // The IPM subtree; its path is two backslashes and the store's display name.
    std::shared_ptr<Folder> TopFolder() const override;

private:
    std::shared_ptr<const pst::messaging::MessageStore> store_;
};

}  // namespace store
