#include "store/pst_folders.h"

#include "pst/util/little_endian.h"
#include "store/engine_errors.h"
#include "store/pst_folder.h"
#include "store/text_compare.h"

namespace store {
namespace {

using pst::util::hex;

constexpr int kMaxDepth = 256;

// Each folder belongs to the one folder the NBT names as its parent, so a hierarchy table that
// lists a folder from elsewhere (or the top folder again) cannot make the tree loop or branch.
void CheckPlace(const pst::messaging::Folder& folder, const FolderPlace& parent) {
    const auto damaged = [&](const std::string& what) {
        return StoreError(pst::Status::Corrupt, "The file is damaged: folder " + hex(folder.nid()) +
                                                    " below " + parent.path + " " + what);
    };
    if (folder.nid() == parent.topNid) throw damaged("is the top folder itself");
    if (folder.parentNid() != parent.nid)
        throw damaged("belongs to folder " + hex(folder.parentNid()));
    if (parent.depth >= kMaxDepth)
        throw damaged("is nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

}  // namespace

PstFolders::PstFolders(std::shared_ptr<const pst::messaging::MessageStore> store,
                       std::vector<pst::ndb::Nid> folderIds, const FolderPlace& parent)
    : store_(std::move(store)), folderIds_(std::move(folderIds)), parent_(parent) {}

std::uint32_t PstFolders::Count() const { return static_cast<std::uint32_t>(folderIds_.size()); }

std::shared_ptr<Folder> PstFolders::At(std::uint32_t position) const {
    if (position < 1 || position > folderIds_.size()) return nullptr;
    return Guarded([&] {
        auto folder = store_->folder(folderIds_[position - 1]);
        CheckPlace(folder, parent_);
        auto place = parent_.Below(folder.nid(), folder.displayName());
        return std::make_shared<PstFolder>(store_, std::move(folder), std::move(place));
    });
}

// The first subfolder whose name matches; a damaged sibling is passed over, so it cannot hide
// the others.
std::shared_ptr<Folder> PstFolders::At(const std::string& name) const {
    const auto wanted = FoldCase(name);
    for (std::uint32_t position = 1; position <= Count(); ++position) {
        try {
            auto folder = At(position);
            if (folder && FoldCase(folder->FolderName()) == wanted) return folder;
        } catch (const StoreError&) {
        }
    }
    return nullptr;
}

std::shared_ptr<Folder> PstFolders::AddFolder(const std::string&, const std::optional<std::string>&) {
    ReadOnlyFile("Adding a folder");
}

}  // namespace store
