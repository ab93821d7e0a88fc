#include "store/pst_folder.h"

#include "store/engine_errors.h"
#include "store/pst_folders.h"
#include "store/pst_items.h"
#include "store/stated_item_count.h"
#include "pst/messaging/property_tags.h"

namespace store {

std::string MessageClassOfContainer(const std::string& containerClass) {
    if (containerClass.empty()) return "IPM.Note";
    if (containerClass.compare(0, 3, "IPF") == 0) return "IPM" + containerClass.substr(3);
    return containerClass;
}

PstFolder::PstFolder(std::shared_ptr<const pst::messaging::MessageStore> store,
                     pst::messaging::Folder folder, FolderPlace place)
    : store_(std::move(store)), folder_(std::move(folder)), place_(std::move(place)) {}

std::shared_ptr<Folders> PstFolder::SubFolders() const {
    return Guarded([&] {
        return std::make_shared<PstFolders>(store_, folder_.subfolderIds(), place_);
    });
}

std::shared_ptr<Items> PstFolder::FolderItems() const {
    return Guarded([&] { return std::make_shared<PstItems>(store_, folder_.messageIds()); });
}

std::string PstFolder::FolderName() const {
    return Guarded([&] { return folder_.displayName(); });
}

std::string PstFolder::DefaultMessageClass() const {
    return Guarded([&] { return MessageClassOfContainer(folder_.containerClass().value_or("")); });
}

void PstFolder::DeleteFolder() { ReadOnlyFile("Deleting a folder"); }

std::optional<std::uint32_t> PstFolder::StatedItemCount() const {
    try {
        if (!folder_.properties().typeOf(pst::messaging::tag::kContentCount)) return std::nullopt;
        const std::int32_t count = folder_.contentCount();
        if (count < 0) return std::nullopt;
        return static_cast<std::uint32_t>(count);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> StatedItemCount(const Folder& folder) {
    const auto* pst = dynamic_cast<const PstFolder*>(&folder);
    return pst ? pst->StatedItemCount() : std::nullopt;
}

}  // namespace store
