#pragma once
// The folders of a source as one walk found them, each with the place of its parent, so that a
// run finds the folders a selection names, and an output the twin of each folder, by their place
// in the tree and never by their path: two sibling folders may share a name (stores synchronised
// from a server hold such folders), and a path names both.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/contract.h"

namespace runs {

struct SourceFolder {
    std::shared_ptr<store::Folder> folder;
    std::string path;
    std::optional<std::size_t> parent;  // index of the parent in SourceTree::folders; none below the top
};

struct SourceTree {
    std::vector<SourceFolder> folders;  // every folder below the top, depth-first pre-order
};

// Walks the tree below `top`. A folder that cannot be read fails the walk (a StoreError), as the
// opening step's walk does.
SourceTree ReadSourceTree(const store::Folder& top);

struct FolderSelection {
    std::vector<std::size_t> folders;   // indexes into the tree, each folder once
    std::vector<std::string> unknown;   // paths that name no folder
    // How many of `folders` the paths before the first unknown one select (all when none is).
    std::size_t selectedBeforeUnknown = 0;
};

// The folders a list of paths names: every folder whose path equals a listed one without regard
// to case (like-named siblings share a path, so a path selects all of them), in the order of the
// list and each folder once. `topPath` (the top folder's own path) selects every folder.
FolderSelection SelectFolders(const SourceTree& tree, const std::string& topPath,
                              const std::vector<std::string>& paths);

}  // namespace runs
