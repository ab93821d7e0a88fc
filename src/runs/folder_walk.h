#pragma once
// The folder walk of the opening step: one entry per folder below a store's top folder, with the
// items counted, as the split job holds them ("\\Store\Inbox[12]\IPM.Note"), and each folder's
// path alone. A folder that cannot be read fails the walk.

#include <cstdint>
#include <string>
#include <vector>

#include "runs/source_tree.h"
#include "store/contract.h"

namespace runs {

struct FolderWalk {
    std::vector<std::string> entries;
    std::vector<std::string> paths;
    std::uint32_t totalItems = 0;
};

// Every folder below `top`, depth-first pre-order, as ReadSourceTree finds them.
FolderWalk WalkFolders(const store::Folder& top);

// The items of every folder of a tree already read; a folder whose items cannot be listed
// fails the count (a StoreError), as it fails the walk.
std::uint32_t CountItems(const SourceTree& tree);

}  // namespace runs
