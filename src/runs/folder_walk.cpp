/*
 * Turns a folder tree into text entries with item counts and adds up the items. One function reads
 * the tree itself, the other takes a tree already read; neither catches a StoreError, so a single
 * failing folder ends the whole count.
 */
#include "runs/folder_walk.h"

#include "runs/source_tree.h"

namespace runs {
namespace {

std::string FolderEntry(const std::string& path, std::uint32_t itemCount,
                        const std::string& messageClass) {
    // Appended piece by piece: GCC 12 takes "[" + std::string for an overlapping copy (-Wrestrict).
    std::string entry = path;
    // Twelve items give "Inbox[12]\IPM.Note"; an empty folder gets no brackets, just
    // "Inbox\IPM.Note".
    if (itemCount != 0) entry.append("[").append(std::to_string(itemCount)).append("]");
    entry.append("\\").append(messageClass);
    return entry;
}

}  // namespace

std::uint32_t CountItems(const SourceTree& tree) {
    std::uint32_t total = 0;
    for (const auto& folder : tree.folders) total += folder.folder->FolderItems()->Count();
    return total;
}

FolderWalk WalkFolders(const store::Folder& top) {
    FolderWalk walk;
    for (const auto& folder : ReadSourceTree(top).folders) {
        const std::uint32_t items = folder.folder->FolderItems()->Count();
        walk.entries.push_back(FolderEntry(folder.path, items, folder.folder->DefaultMessageClass()));
        walk.paths.push_back(folder.path);
        walk.totalItems += items;
    }
    return walk;
}

}  // namespace runs
