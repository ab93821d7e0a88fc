#include "runs/folder_walk.h"

#include "runs/folder_tree_walk.h"

namespace runs {
namespace {

std::string FolderEntry(const std::string& path, std::uint32_t itemCount,
                        const std::string& messageClass) {
    // Appended piece by piece: GCC 12 takes "[" + std::string for an overlapping copy (-Wrestrict).
    std::string entry = path;
    if (itemCount != 0) entry.append("[").append(std::to_string(itemCount)).append("]");
    entry.append("\\").append(messageClass);
    return entry;
}

class EntryCollector : public FolderTreeVisitor {
public:
    explicit EntryCollector(FolderWalk& walk) : m_walk(walk) {}

    bool EnterFolder(const std::shared_ptr<store::Folder>& folder) override {
        const std::uint32_t items = folder->FolderItems()->Count();
        const std::string path = folder->FolderPath();
        m_walk.entries.push_back(FolderEntry(path, items, folder->DefaultMessageClass()));
        m_walk.paths.push_back(path);
        m_walk.totalItems += items;
        return true;
    }

private:
    FolderWalk& m_walk;
};

}  // namespace

FolderWalk WalkFolders(const store::Folder& top) {
    FolderWalk walk;
    EntryCollector collector(walk);
    WalkFolderTree(top, collector);
    return walk;
}

}  // namespace runs
