/*
 * Walks a folder tree by recursion, handing each subfolder to the visitor before and after its own
 * subtree.
 */
#include "runs/folder_tree_walk.h"

#include <memory>

namespace runs {

void WalkFolderTree(const store::Folder& top, FolderTreeVisitor& visitor) {
    std::shared_ptr<store::Folders> subfolders;
    std::uint32_t count = 0;
    try {
        subfolders = top.SubFolders();
        count = subfolders->Count();
    } catch (const store::StoreError& error) {
        return visitor.FolderFailed(top, error);
    }
    for (std::uint32_t position = 1; position <= count; ++position) {
        std::shared_ptr<store::Folder> sub;
        try {
            sub = subfolders->At(position);
            if (!sub || !visitor.EnterFolder(sub)) continue;
        } catch (const store::StoreError& error) {
            visitor.FolderFailed(top, error);
            continue;
        }
        // Called outside the try, so an error rethrown by the visitor from deeper down is not
        // reported again for this parent.
        WalkFolderTree(*sub, visitor);
        visitor.LeaveFolder(*sub);
    }
}

}  // namespace runs
