// Opens a byte string as a PST through the store contract and walks everything a split reads:
// every folder, every item's subject, class, sender, dates, size and flags. Any StoreError is a
// clean refusal; anything else (a crash, a hang, a huge allocation) is a finding.

#include "fuzz_input.h"
#include "runs/folder_walk.h"
#include "store/contract.h"
#include "store/store_error.h"

#include <cstdint>
#include <string>

namespace {

void ReadItem(const store::Item& item) {
    try { (void)item.ItemSubject(); } catch (const store::StoreError&) {}
    try { (void)item.MessageClass(); } catch (const store::StoreError&) {}
    try { (void)item.SenderEmailAddress(); } catch (const store::StoreError&) {}
    try { (void)item.SenderName(); } catch (const store::StoreError&) {}
    try { (void)item.ItemPrimaryDate(); } catch (const store::StoreError&) {}
    try { (void)item.ItemFallbackDate(); } catch (const store::StoreError&) {}
    try { (void)item.ItemSize(); } catch (const store::StoreError&) {}
    try { (void)item.ItemFlagA(); (void)item.ItemFlagB(); } catch (const store::StoreError&) {}
}

void ReadFolder(const store::Folder& folder, int depth) {
    if (depth > 64) return;
    try {
        (void)folder.FolderPath();
        (void)folder.DefaultMessageClass();
        const auto items = folder.FolderItems();
        for (std::uint32_t i = 1; i <= items->Count() && i <= 1000; ++i)
            if (auto item = items->At(i)) ReadItem(*item);
    } catch (const store::StoreError&) {
    }
    try {
        const auto subfolders = folder.SubFolders();
        for (std::uint32_t i = 1; i <= subfolders->Count() && i <= 1000; ++i)
            if (auto sub = subfolders->At(i)) ReadFolder(*sub, depth + 1);
    } catch (const store::StoreError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz::WriteInput(data, size)) return 0;
    const std::string path = fuzz::ScratchPath();
    try {
        auto session = store::CreateSession();
        session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
        const auto top = session->StoreList()->MainStore()->TopFolder();
        (void)runs::WalkFolders(*top);
        ReadFolder(*top, 0);
        session->CloseSession();
    } catch (const store::StoreError&) {
    }
    return 0;
}
