#include "wizard/source/source_facts.h"

#include "runs/folder_walk.h"

namespace wizard {

namespace {

void ReadProfiles(const store::Session& session, SourceFacts& facts) {
    const auto profiles = session.ProfileList();
    const std::uint32_t count = profiles->ProfileCount();
    facts.defaultProfile = profiles->PreferredProfile();
    for (std::uint32_t i = 1; i <= count; ++i) facts.profileNames.push_back(profiles->ProfileNameAt(i));
}

}  // namespace

SourceFacts ReadSourceFacts(const store::Session& session) {
    SourceFacts facts;
    ReadProfiles(session, facts);
    const auto mainStore = session.StoreList()->MainStore();
    facts.storeKind = mainStore->StoreKindCode();
    facts.offlineStore = mainStore->IsOfflineStore();
    runs::FolderWalk walk = runs::WalkFolders(*mainStore->TopFolder());
    facts.folderEntries = std::move(walk.entries);
    facts.totalItems = walk.totalItems;
    return facts;
}

}  // namespace wizard
