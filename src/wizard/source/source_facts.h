#pragma once
// What the opening step reads from an opened source: the mail profiles, the store kind and
// the folder walk of everything below the top folder. Plain store work, safe on any thread.

#include "store/contract.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wizard {

struct SourceFacts {
    std::vector<std::string> profileNames;
    std::string defaultProfile;
    std::int32_t storeKind = 0;
    bool offlineStore = false;
    std::vector<std::string> folderEntries;
    std::uint32_t totalItems = 0;
};

// Reads the facts of the session's main store; any failure is the store's exception.
SourceFacts ReadSourceFacts(const store::Session& session);

}  // namespace wizard
