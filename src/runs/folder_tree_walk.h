#pragma once
// The one walk over a store's folder tree: every folder below a top folder, depth-first pre-order
// (a folder, then its subfolders in collection order, then its next sibling). The folder walk of
// the opening step, the mirror of the runs, the command line's folder lists and the convert all
// walk this way.

#include <memory>

#include "store/contract.h"
#include "store/store_error.h"

namespace runs {

class FolderTreeVisitor {
public:
    virtual ~FolderTreeVisitor() = default;
    // A folder below the top, before its subfolders; false leaves its subfolders out. The handle
    // may be kept.
    virtual bool EnterFolder(const std::shared_ptr<store::Folder>& folder) = 0;
    // After the subfolders of a folder that EnterFolder took.
    virtual void LeaveFolder(const store::Folder&) {}
    // The subfolders of `parent`, or one of them, could not be read, or EnterFolder failed. The
    // walk goes on with the next subfolder when this returns; by default it rethrows.
    virtual void FolderFailed(const store::Folder& /*parent*/, const store::StoreError& error) { throw error; }
};

// The store keeps the tree finite: a subfolder that would make it loop fails to open.
void WalkFolderTree(const store::Folder& top, FolderTreeVisitor& visitor);

}  // namespace runs
