#include "store/folder_path_lookup.h"

#include "store/engine_errors.h"
#include "store/text_compare.h"

namespace store {
namespace {

[[noreturn]] void NoSuchFolder(const std::string& path) {
    throw StoreError(pst::Status::NotFound, "There is no folder " + path + " in the PST file.");
}

}  // namespace

std::shared_ptr<Folder> FindFolderBelow(std::shared_ptr<Folder> top, const std::string& path) {
    const auto topPath = top->FolderPath();
    if (path.size() < topPath.size() ||
        !EqualIgnoringCase(path.substr(0, topPath.size()), topPath))
        NoSuchFolder(path);
    const std::string rest = path.substr(topPath.size());
    if (rest.empty()) return top;
    if (rest.front() != '\\') NoSuchFolder(path);

    auto folder = std::move(top);
    for (std::size_t at = 1; at <= rest.size();) {
        const auto end = std::min(rest.find('\\', at), rest.size());
        folder = folder->SubFolders()->At(rest.substr(at, end - at));
        if (!folder) NoSuchFolder(path);
        at = end + 1;
    }
    return folder;
}

}  // namespace store
