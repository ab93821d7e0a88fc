#pragma once
// A store of many items, for the tests that need a run longer than a sample's: every item of
// aspose-source.pst (16 items from three senders, all of June 2011) copied `rounds` times into
// each of `folders` folders below the top folder, named "Folder 1", "Folder 2", ...

#include <memory>
#include <string>
#include <vector>

#include "runs/source_tree.h"
#include "support/open_sample.h"
#include "support/scratch_folder.h"

namespace test_support {

inline std::string WriteManyItemStore(const ScratchFolder& scratch, int folders, int rounds) {
    const auto sample = OpenSample("aspose-source.pst");
    std::vector<std::shared_ptr<store::Item>> items;
    const runs::SourceTree tree = runs::ReadSourceTree(*sample->StoreList()->MainStore()->TopFolder());
    for (const auto& folder : tree.folders) {
        const auto folderItems = folder.folder->FolderItems();
        for (std::uint32_t i = 1; i <= folderItems->Count(); ++i) items.push_back(folderItems->At(i));
    }

    const std::string path = scratch.file("many-items.pst");
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kCreateUnicode, "Many", std::nullopt, std::nullopt);
    const auto top = session->StoreList()->MainStore()->TopFolder();
    for (int f = 1; f <= folders; ++f) {
        const auto target = top->SubFolders()->AddFolder("Folder " + std::to_string(f), std::nullopt)->FolderItems();
        for (int round = 0; round < rounds; ++round) {
            for (const auto& item : items) {
                const auto copy = target->NewItem(item->MessageClass());
                item->CopyItemTo(*copy);
                copy->SaveItem();
            }
        }
    }
    session->CloseSession();
    sample->CloseSession();
    return path;
}

}  // namespace test_support
