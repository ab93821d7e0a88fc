/*
 * Joins the folder trees of successive sources into the one tree of the output store. Merge walks
 * a source's folders and numbers like-named siblings, and Join finds or makes the merged folder
 * for each number. The ids given out are indexes into m_folders and stay valid from one source to
 * the next.
 */
#include "runs/merged_folder_tree.h"

#include "runs/item_copy.h"
#include "store/store_error.h"
#include "store/text_compare.h"

namespace runs {

std::vector<MergedFolderTree::Place> MergedFolderTree::Merge(const SourceTree& tree) {
    std::vector<Place> places(tree.folders.size());
    std::map<std::pair<std::size_t, std::string>, std::size_t> namesakes;  // seen so far in this source
    for (std::size_t index = 0; index < tree.folders.size(); ++index) {
        const SourceFolder& folder = tree.folders[index];
        // Relies on parents standing before their children in tree.folders. A parent without a
        // place leaves its whole subtree without one.
        const Place parent = folder.parent ? places[*folder.parent] : Top();
        if (!parent.folder) continue;
        try {
            const std::string name = folder.folder->FolderName();
            // With "Reports" and "reports" below one parent the first gets order 0 and the second
            // order 1. The count rises before Join, so a folder that fails still uses up its
            // number.
            const std::size_t order = namesakes[{parent.id, store::FoldCase(name)}]++;
            places[index] = Join(parent, name, order, ContainerClassOf(folder.folder->DefaultMessageClass()));
        } catch (const store::StoreError&) {
            // Left without a place: its items are reported as not copied.
        }
    }
    return places;
}

MergedFolderTree::Place MergedFolderTree::Join(const Place& parent, const std::string& name, std::size_t order,
                                               const std::optional<std::string>& folderClass) {
    const auto key = std::make_tuple(parent.id, store::FoldCase(name), order);
    // A folder met again keeps the class it was made with; folderClass plays no part then.
    if (const auto known = m_ids.find(key); known != m_ids.end()) return {known->second, m_folders[known->second]};
    const auto siblings = parent.folder->SubFolders();
    std::shared_ptr<store::Folder> made;
    if (order == 0) made = siblings->At(name);  // a new store starts with some folders (Deleted Items)
    if (!made) made = order == 0 ? siblings->AddFolder(name, folderClass) : siblings->AddFolderBesideNamesake(name, folderClass);
    // Recorded only once the folder exists, so after a failure a later source tries again. The
    // size is read before push_back and is therefore the new folder's index.
    m_ids.emplace(key, m_folders.size());
    m_folders.push_back(std::move(made));
    return {m_folders.size() - 1, m_folders.back()};
}

}  // namespace runs
