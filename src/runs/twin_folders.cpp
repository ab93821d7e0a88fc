#include "runs/twin_folders.h"

#include "store/text_compare.h"

namespace runs {

std::shared_ptr<store::Folder> TwinFolders::Add(const std::string& name,
                                                const std::optional<std::string>& folderClass) {
    const auto siblings = m_parent->SubFolders();
    if (m_namesTaken.insert(store::FoldCase(name)).second) {
        if (auto kept = siblings->At(name)) return kept;
    }
    return siblings->AddFolderBesideNamesake(name, folderClass);
}

}  // namespace runs
