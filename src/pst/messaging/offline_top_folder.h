#pragma once
// Where an offline store (OST) keeps the user's mail: the folder "IPM_SUBTREE" of its mailbox
// root. The root folder of a server mailbox's OST holds "Root - Mailbox" (and "Root - Public"
// beside it); an OST without those roots holds "IPM_SUBTREE" directly. Reads the root folder and
// at most two levels of the hierarchy below it; throws pst::Error when a folder on the way is
// damaged.

#include <memory>
#include <optional>

#include "pst/ndb/node_database.h"

namespace pst::messaging {

inline constexpr const char* kOfflineMailboxRoot = "Root - Mailbox";
inline constexpr const char* kOfflineTopFolder = "IPM_SUBTREE";

// The NID of the top folder, or nullopt when the store has no such folder.
std::optional<ndb::Nid> findOfflineTopFolder(const std::shared_ptr<const ndb::NodeDatabase>& db);

}  // namespace pst::messaging
