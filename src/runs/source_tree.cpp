#include "runs/source_tree.h"

#include <unordered_map>
#include <unordered_set>

#include "runs/folder_tree_walk.h"
#include "store/text_compare.h"

namespace runs {
namespace {

class TreeReader : public FolderTreeVisitor {
public:
    explicit TreeReader(SourceTree& tree) : m_tree(tree) {}

    bool EnterFolder(const std::shared_ptr<store::Folder>& folder) override {
        const std::optional<std::size_t> parent =
            m_entered.empty() ? std::nullopt : std::optional<std::size_t>(m_entered.back());
        m_entered.push_back(m_tree.folders.size());
        m_tree.folders.push_back({folder, folder->FolderPath(), parent});
        return true;
    }
    void LeaveFolder(const store::Folder&) override { m_entered.pop_back(); }

private:
    SourceTree& m_tree;
    std::vector<std::size_t> m_entered;  // the folders entered and not yet left
};

}  // namespace

SourceTree ReadSourceTree(const store::Folder& top) {
    SourceTree tree;
    TreeReader reader(tree);
    WalkFolderTree(top, reader);
    return tree;
}

FolderSelection SelectFolders(const SourceTree& tree, const std::string& topPath,
                              const std::vector<std::string>& paths) {
    std::unordered_map<std::string, std::vector<std::size_t>> foldersByPath;
    for (std::size_t index = 0; index < tree.folders.size(); ++index)
        foldersByPath[store::FoldCase(tree.folders[index].path)].push_back(index);
    FolderSelection selection;
    std::unordered_set<std::size_t> taken;
    const auto take = [&](std::size_t index) {
        if (taken.insert(index).second) selection.folders.push_back(index);
    };
    for (const auto& path : paths) {
        if (store::EqualIgnoringCase(path, topPath)) {
            for (std::size_t index = 0; index < tree.folders.size(); ++index) take(index);
        } else if (const auto named = foldersByPath.find(store::FoldCase(path)); named != foldersByPath.end()) {
            for (const std::size_t index : named->second) take(index);
        } else {
            if (selection.unknown.empty()) selection.selectedBeforeUnknown = selection.folders.size();
            selection.unknown.push_back(path);
        }
    }
    if (selection.unknown.empty()) selection.selectedBeforeUnknown = selection.folders.size();
    return selection;
}

}  // namespace runs
