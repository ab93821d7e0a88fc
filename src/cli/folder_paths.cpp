#include "cli/folder_paths.h"

#include <algorithm>

#include "cli/printable_text.h"
#include "store/text_compare.h"

namespace cli {
namespace {

bool Holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& held) { return store::EqualIgnoringCase(held, path); });
}

}  // namespace

// The top's own path is two backslashes and the store's display name.
std::string PrintedTopPath(const store::Folder& top) {
    return "\\\\" + PrintableFolderName(top.FolderPath().substr(2));
}

std::string PrintedSubfolderPath(const std::string& parentPath, const store::Folder& folder) {
    return parentPath + "\\" + PrintableFolderName(folder.FolderName());
}

PrintedFolders ReadPrintedFolders(const store::Folder& top) {
    PrintedFolders folders{runs::ReadSourceTree(top), PrintedTopPath(top), top.FolderPath(), {}};
    for (const auto& folder : folders.tree.folders) {
        const std::string& parent = folder.parent ? folders.paths[*folder.parent] : folders.top;
        folders.paths.push_back(PrintedSubfolderPath(parent, *folder.folder));
    }
    return folders;
}

FolderChoice ChooseFolders(const PrintedFolders& folders, const std::string& givenPath) {
    const std::string path = CanonicalPath(givenPath);
    if (store::EqualIgnoringCase(path, folders.top)) return {{folders.topStorePath}, {}};
    FolderChoice choice;
    const auto& tree = folders.tree.folders;
    for (std::size_t i = 0; i < tree.size(); ++i)
        if (store::EqualIgnoringCase(folders.paths[i], path) && !Holds(choice.storePaths, tree[i].path))
            choice.storePaths.push_back(tree[i].path);
    for (std::size_t i = 0; i < tree.size(); ++i)
        if (Holds(choice.storePaths, tree[i].path) && !store::EqualIgnoringCase(folders.paths[i], path))
            choice.alsoTaken.push_back(folders.paths[i]);
    return choice;
}

std::string CanonicalPath(const std::string& givenPath) {
    std::string canonical;
    for (std::size_t at = 0;; ++at) {
        const std::size_t end = std::min(givenPath.find('\\', at), givenPath.size());
        canonical += PrintableFolderName(Unescaped(std::string_view(givenPath).substr(at, end - at)));
        if (end == givenPath.size()) return canonical;
        canonical += '\\';
        at = end;
    }
}

}  // namespace cli
