/*
 * Hands the readable items of the selected folders to a visitor, folder by folder, while moving
 * the page's bars and filling the report. A store error while listing a folder or reading an item
 * is noted and the walk goes on. The item lists are returned so that a caller can go back to them.
 */
#include "runs/selected_items_walk.h"

#include "runs/item_copy.h"
#include "runs/split_workers.h"

namespace runs {
namespace {

void WalkFolderItems(RunContext& run, std::size_t selected, const std::string& folderPath, const store::Items& items,
                     const ItemVisit& visit) {
    const std::uint32_t count = items.Count();
    run.page.StartItems(count);
    for (std::uint32_t position = 1; position <= count && run.page.KeepRunning(); ++position) {
        // The visit runs inside the try as well, so a StoreError it throws is reported as this
        // item's failure.
        try {
            if (const auto item = items.At(position)) {
                visit(selected, position, *item);
            } else {
                run.report.itemsNotCopied.Add(ItemName(folderPath, position, "") + ": it cannot be read");
            }
        } catch (const store::StoreError& error) {
            run.report.itemsNotCopied.Add(ItemName(folderPath, position, "") + ": " + error.description());
        }
        run.page.ItemPosition(position);
    }
}

}  // namespace

WalkedItems WalkSelectedItems(RunContext& run, const SelectedSource& source, const ItemVisit& visit) {
    const std::size_t count = source.selected.size();
    // Sized up front with nulls, so that an entry's place matches the folder's place in the
    // selection even after a failure or a stop.
    WalkedItems walked{std::vector<std::shared_ptr<store::Items>>(count), false};
    if (count != 0) run.page.StartFolders(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!run.page.KeepRunning()) return walked;
        const SourceFolder& folder = source.folder(i);
        run.page.StartFolder(i + 1, FolderLine(folder.path));
        try {
            walked.folders[i] = folder.folder->FolderItems();
            run.report.itemsSelected += walked.folders[i]->Count();
        } catch (const store::StoreError& error) {
            // Count() may have thrown after the list was stored, so the entry is set back to null.
            walked.folders[i].reset();
            run.report.foldersStoppedEarly.Add(folder.path + ": " + error.description());
            continue;
        }
        WalkFolderItems(run, i, folder.path, *walked.folders[i], visit);
    }
    // A stop among the last folder's items ends just the inner loop, so the page is asked once
    // more.
    walked.finished = run.page.KeepRunning();
    return walked;
}

}  // namespace runs
