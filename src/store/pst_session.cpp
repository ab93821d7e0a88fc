#include "store/pst_session.h"

#include "pst/util/utf8_path.h"
#include "pst/version.h"
#include "store/engine_errors.h"
#include "store/folder_path_lookup.h"
#include "store/pst_profile_list.h"
#include "store/pst_store_list.h"

namespace store {

PstSession::PstSession(ProfileRegistry registry)
    : state_(std::make_shared<SessionState>(SessionState{{}, {}, false, std::nullopt, std::move(registry)})) {}

std::string PstSession::MailClientVersion() const {
    return std::string(pst::kEngineName) + ' ' + pst::kEngineVersion;
}

void PstSession::OpenPstFile(const std::string& path, int format,
                             const std::optional<std::string>& displayName,
                             const std::optional<std::string>& password,
                             const std::optional<int>& encryption) {
    switch (format) {
        case kOpenExisting:
            return OpenExisting(path, password);
        case kCreateUnicode:
        case kCreateAnsi:
            return CreateNew(path, format == kCreateUnicode, displayName, password, encryption);
        default:
            throw StoreError(pst::Status::InvalidArgument,
                             "Unknown PST format code " + std::to_string(format) + ".");
    }
}

// A password given for a store without one is ignored, as Outlook does.
void PstSession::OpenExisting(const std::string& path, const std::optional<std::string>& password) {
    Guarded([&] {
        auto store = std::make_shared<const pst::messaging::MessageStore>(
            pst::messaging::MessageStore::open(pst::util::pathFromUtf8(path)));
        if (store->isProtected() && !(password && store->acceptsPassword(*password)))
            throw StoreError(pst::Status::PasswordNeeded,
                             password ? kWrongPasswordText
                                      : "The PST file is protected: a password is needed.");
        state_->stores.push_back(std::move(store));
    });
    state_->mainIsCreated = false;
}

// Without an encryption code a new file is compressible, as Outlook makes them.
void PstSession::CreateNew(const std::string& path, bool unicode,
                           const std::optional<std::string>& displayName,
                           const std::optional<std::string>& password,
                           const std::optional<int>& encryption) {
    const int code = encryption.value_or(kEncryptCompressible);
    if (code < kEncryptNone || code > kEncryptBest)
        throw StoreError(pst::Status::InvalidArgument,
                         "Unknown encryption code " + std::to_string(code) + ".");
    pst::messaging::NewStoreOptions options;
    options.unicode = unicode;
    options.crypt = static_cast<pst::ndb::CryptMethod>(code);
    if (displayName && !displayName->empty()) options.displayName = *displayName;
    options.password = password;
    state_->created.push_back(Guarded([&] {
        return std::make_shared<pst::messaging::StoreWriter>(pst::util::pathFromUtf8(path), options);
    }));
    state_->mainIsCreated = true;
}

// Every new file is written out, even when one of them fails; the first failure is reported.
void PstSession::CloseSession() {
    std::optional<StoreError> failure;
    for (auto& writer : state_->created) {
        try {
            Guarded([&] { writer->close(); });
        } catch (const StoreError& error) {
            if (!failure) failure = error;
            writer->discard();
        }
    }
    state_->created.clear();
    state_->mainIsCreated = false;
    state_->stores.clear();
    state_->profile.reset();
    if (failure) throw *failure;
}

bool PstSession::SessionIsOpen() const {
    return !state_->stores.empty() || !state_->created.empty() || state_->profile;
}

void PstSession::OpenProfile(const std::string& profileName, const std::optional<std::string>&) {
    if (!state_->registry.Contains(profileName))
        throw StoreError(pst::Status::NotFound, "There is no mail profile named " + profileName + ".");
    state_->profile = profileName;
}

std::shared_ptr<ProfileList> PstSession::ProfileList() const {
    return std::make_shared<PstProfileList>(state_->registry);
}

std::shared_ptr<StoreList> PstSession::StoreList() const {
    return std::make_shared<PstStoreList>(state_);
}

std::shared_ptr<Folder> PstSession::FindFolderByPath(const std::string& folderPath) const {
    return FindFolderBelow(StoreList()->MainStore()->TopFolder(), folderPath);
}

}  // namespace store
