#include "pst/messaging/offline_top_folder.h"

#include <string>

#include "pst/messaging/folder.h"

namespace pst::messaging {

namespace {

// Folder names are compared as Outlook shows them; these two are written by the server in
// English whatever the language of the client.
std::optional<ndb::Nid> subfolderNamed(const std::shared_ptr<const ndb::NodeDatabase>& db, ndb::Nid parent,
                                       const std::string& name) {
    for (const ndb::Nid child : Folder(db, parent).subfolderIds()) {
        if (Folder(db, child).displayName() == name) return child;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ndb::Nid> findOfflineTopFolder(const std::shared_ptr<const ndb::NodeDatabase>& db) {
    const auto mailbox = subfolderNamed(db, ndb::kNidRootFolder, kOfflineMailboxRoot);
    return subfolderNamed(db, mailbox.value_or(ndb::kNidRootFolder), kOfflineTopFolder);
}

}  // namespace pst::messaging
