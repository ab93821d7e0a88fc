#include "store/pst_store.h"

#include "store/engine_errors.h"
#include "store/pst_folder.h"

namespace store {

PstStore::PstStore(std::shared_ptr<const pst::messaging::MessageStore> store)
    : store_(std::move(store)) {}

int PstStore::StoreKindCode() const { return store_->unicode() ? kStoreUnicode : kStoreAnsi; }
bool PstStore::IsOfflineStore() const { return store_->offline(); }

std::shared_ptr<Folder> PstStore::TopFolder() const {
    return Guarded([&] {
        auto top = store_->ipmSubtree();
        FolderPlace place{top.nid(), top.nid(), 0, "\\\\" + store_->displayName()};
        return std::make_shared<PstFolder>(store_, std::move(top), std::move(place));
    });
}

}  // namespace store
