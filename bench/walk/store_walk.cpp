#include "walk/store_walk.h"

#include <exception>

#include "store/pst_item.h"
#include "store/store_error.h"
#include "walk/message_reader.h"

namespace bench {
namespace {

void tallyText(const std::string& text, WalkTally& tally) {
    tally.valueBytes += text.size();
    tally.checksum += text.size();
}

// A date the item lacks is a normal answer of the contract (it fails), not a damaged item.
store::FileTime dateOrZero(const store::Item& item, store::FileTime (store::Item::*date)() const) {
    try {
        return (item.*date)();
    } catch (const store::StoreError&) {
        return 0;
    }
}

void readContractFields(const store::Item& item, WalkTally& tally) {
    tallyText(item.ItemSubject(), tally);
    tallyText(item.MessageClass(), tally);
    tallyText(item.SenderName(), tally);
    tallyText(item.SenderEmailAddress(), tally);
    tally.checksum += static_cast<std::uint64_t>(dateOrZero(item, &store::Item::ItemPrimaryDate));
    tally.checksum += static_cast<std::uint64_t>(dateOrZero(item, &store::Item::ItemFallbackDate));
    tally.checksum += static_cast<std::uint64_t>(item.ItemSize());
    tally.checksum += (item.ItemFlagA() ? 1U : 0U) + (item.ItemFlagB() ? 2U : 0U);
}

void readItem(const store::Item& item, WalkTally& tally) {
    readContractFields(item, tally);
    // The contract tells nothing of an item's other properties, recipients or attachments; the
    // engine's own item carries the message they are read from.
    if (const auto* pstItem = dynamic_cast<const store::PstItem*>(&item))
        readWholeMessage(pstItem->message(), tally);
}

void walkItems(const store::Folder& folder, WalkTally& tally) {
    const auto items = folder.FolderItems();
    const std::uint32_t count = items->Count();
    for (std::uint32_t position = 1; position <= count; ++position) {
        try {
            const auto item = items->At(position);
            if (!item) continue;
            readItem(*item, tally);
            ++tally.items;
        } catch (const store::StoreError&) {
            ++tally.failedItems;
        }
    }
}

void walkFolder(const store::Folder& folder, WalkTally& tally) {
    ++tally.folders;
    try {
        walkItems(folder, tally);
        const auto subfolders = folder.SubFolders();
        const std::uint32_t count = subfolders->Count();
        for (std::uint32_t position = 1; position <= count; ++position)
            if (const auto subfolder = subfolders->At(position)) walkFolder(*subfolder, tally);
    } catch (const store::StoreError&) {
        ++tally.failedFolders;
    }
}

}  // namespace

WalkTally walkStore(const store::Folder& topFolder) {
    WalkTally tally;
    const auto subfolders = topFolder.SubFolders();
    const std::uint32_t count = subfolders->Count();
    walkItems(topFolder, tally);
    for (std::uint32_t position = 1; position <= count; ++position)
        if (const auto subfolder = subfolders->At(position)) walkFolder(*subfolder, tally);
    return tally;
}

}  // namespace bench
