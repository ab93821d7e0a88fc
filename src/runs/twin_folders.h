#pragma once
// The one rule for copying a folder tree into a new store, used by every split and by the
// convert: each source folder gets a folder of its own below its parent's copy. The first source
// folder of a name (compared without regard to case) takes the folder of that name the new store
// already has (a new store starts with Deleted Items); a later one of the same name gets a new
// folder beside it, so like-named siblings stay two folders with their own items.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "store/contract.h"

namespace runs {

class TwinFolders {
public:
    explicit TwinFolders(std::shared_ptr<store::Folder> parent) : m_parent(std::move(parent)) {}

    // The copy of a source folder named `name`, below the parent. Throws StoreError.
    std::shared_ptr<store::Folder> Add(const std::string& name, const std::optional<std::string>& folderClass);

    const std::shared_ptr<store::Folder>& parent() const { return m_parent; }

private:
    std::shared_ptr<store::Folder> m_parent;
    std::set<std::string> m_namesTaken;  // case folded, as folder names compare
};

}  // namespace runs
