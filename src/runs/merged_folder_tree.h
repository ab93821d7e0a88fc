#pragma once
// The folder tree of a merged store. Each source's folders land in it by their path below the
// top folder, like-named siblings by their order: the first folder of a name below a folder
// (names compared without regard to case) joins the merged folder's first subfolder of that
// name, the second joins its second, and so on, each made when it is first needed. So folders of
// one path from several sources become one folder, like-named siblings of one source stay apart,
// and a store merged with itself keeps its own tree. Folders keep their container class, as a
// convert keeps it.

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runs/source_tree.h"
#include "store/contract.h"

namespace runs {

class MergedFolderTree {
public:
    static constexpr std::size_t kTop = 0;
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    explicit MergedFolderTree(std::shared_ptr<store::Folder> top) : m_folders{std::move(top)} {}

    struct Place {
        std::size_t id = kNone;                // the merged folder's number; kTop for the top folder
        std::shared_ptr<store::Folder> folder;  // null when it (or its parent) could not be made
    };

    // The merged folder of every folder of one source's tree, indexed as tree.folders.
    std::vector<Place> Merge(const SourceTree& tree);

    Place Top() const { return {kTop, m_folders.front()}; }

private:
    Place Join(const Place& parent, const std::string& name, std::size_t order,
               const std::optional<std::string>& folderClass);

    std::vector<std::shared_ptr<store::Folder>> m_folders;  // by id
    std::map<std::tuple<std::size_t, std::string, std::size_t>, std::size_t> m_ids;  // parent, folded name, order
};

}  // namespace runs
