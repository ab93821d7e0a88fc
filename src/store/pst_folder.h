#pragma once
// A folder of the contract over one folder of an open store. It knows its place (its path and
// depth), which the store itself does not keep: the way it was reached from the top folder.

#include <memory>
#include <string>

#include "pst/messaging/message_store.h"
#include "store/contract.h"
#include "store/folder_place.h"

namespace store {

class PstFolder : public Folder {
public:
    PstFolder(std::shared_ptr<const pst::messaging::MessageStore> store,
              pst::messaging::Folder folder, FolderPlace place);

    std::shared_ptr<Folders> SubFolders() const override;
    std::shared_ptr<Items> FolderItems() const override;
    std::string FolderPath() const override { return place_.path; }
    std::string FolderName() const override;
    std::string DefaultMessageClass() const override;
    void DeleteFolder() override;

    // PidTagContentCount of the folder; nullopt when it does not say or cannot be read.
    std::optional<std::uint32_t> StatedItemCount() const;

private:
    std::shared_ptr<const pst::messaging::MessageStore> store_;
    pst::messaging::Folder folder_;
    FolderPlace place_;
};

// The message class of a folder's items from its container class: "IPF..." becomes "IPM...";
// a folder without one holds mail ("IPM.Note").
std::string MessageClassOfContainer(const std::string& containerClass);

}  // namespace store
