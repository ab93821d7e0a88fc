#include "store/pst_store_list.h"

#include <filesystem>

#include "pst/util/utf8_path.h"
#include "store/engine_errors.h"
#include "store/pst_store.h"
#include "store/written_store.h"

namespace store {

PstStoreList::PstStoreList(std::shared_ptr<SessionState> state) : state_(std::move(state)) {}

std::shared_ptr<Store> PstStoreList::MainStore() const {
    if (state_->mainIsCreated && !state_->created.empty())
        return std::make_shared<WrittenStore>(state_->created.back());
    if (state_->stores.empty())
        throw StoreError(pst::Status::NotFound, "No PST file is open in this session.");
    return std::make_shared<PstStore>(state_->stores.back());
}

void PstStoreList::AttachPstFile(const std::string& path, int format,
                                 const std::string& displayName) {
    if (!state_->profile)
        throw StoreError(pst::Status::InvalidArgument,
                         "The session is not logged on to a mail profile.");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(pst::util::pathFromUtf8(path), ec))
        throw StoreError(pst::Status::NotFound, "There is no PST file at " + path + ".");
    state_->registry.Attach(*state_->profile, {path, displayName, format});
}

// The password must open the file; it is checked here and never written to the profile.
void PstStoreList::AttachPstFileWithPassword(const std::string& path, int format,
                                             const std::string& displayName,
                                             const std::string& password) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(pst::util::pathFromUtf8(path), ec)) {
        const bool accepted = Guarded([&] {
            return pst::messaging::MessageStore::open(pst::util::pathFromUtf8(path)).acceptsPassword(password);
        });
        if (!accepted)
            throw StoreError(pst::Status::PasswordNeeded, "The password of the PST file is wrong.");
    }
    AttachPstFile(path, format, displayName);
}

}  // namespace store
