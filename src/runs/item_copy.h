#pragma once
// The folder and item routines every split run fills its outputs with:
//  - MirrorFolderTree recreates the source's folder tree below an output's top folder (same names
//    and nesting, a folder class from each source folder's default message class), by the one
//    rule of TwinFolders;
//  - CopyFolderItems copies the items of one selected source folder into its twin, through the
//    mode's item filter;
//  - PruneEmptyFolders deletes, bottom-up, every folder left with no items and no subfolders.
//
// An item that cannot be read or copied skips itself only and is counted in the report; a folder
// that cannot be found or read is counted as stopped early. The mirror and the prune fail
// silently: a folder the mirror could not make shows up as its items not being copied.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runs/item_filters.h"
#include "runs/run_page.h"
#include "runs/run_report.h"
#include "runs/source_tree.h"
#include "store/contract.h"
#include "store/store_error.h"

namespace runs {

// The class of a new folder for a source folder's default message class; none gives the store's
// default. A journal folder gets "IPF.Journal".
std::optional<std::string> FolderClassFor(const std::string& defaultMessageClass);

// The container class of a folder whose default message class this is, as a copy of a whole
// store (convert, merge) keeps it: "IPM.Appointment" holds in "IPF.Appointment".
std::string ContainerClassOf(const std::string& defaultMessageClass);

// The twin of every folder of `source` below `target`, indexed as source.folders; null where the
// twin could not be made (or its parent's could not), or once page.KeepRunning() said stop, which
// is polled before every folder.
std::vector<std::shared_ptr<store::Folder>> MirrorFolderTree(RunPage& page, const SourceTree& source,
                                                             store::Folder& target);

// "Saving email 3 from 120: Weekly report".
std::string SavingLine(std::uint32_t position, std::uint32_t count, const std::string& subject);

// "\\Outlook\Inbox: item 12 (Lunch)": an item as the report names it.
std::string ItemName(const std::string& folderPath, std::uint32_t position, const std::string& subject);

// Copies one source item into `targetItems` (class, content, read and sent flags) and saves it.
// Throws EarlyStop when no item can be copied (the source's name map is damaged); a StoreError
// when this item alone fails.
void CopyItem(const store::Item& item, store::Items& targetItems);

// An output that could not be written (a full disk, a read-only or failing device) fails every
// later write too: the run halts there, keeping what it finished.
void HaltAtWriteFailure(const store::StoreError& error, RunReport& report);

// Copies the item at `position` (from 1) of a selected folder's `items` into `targetItems` when
// `filter` takes it, and counts it in the report: copied, left out, or not copied and why.
// Returns whether it was copied.
bool CopyItemAt(RunPage& page, const std::string& folderPath, const store::Items& items, std::uint32_t position,
                store::Items& targetItems, const ItemFilter& filter, RunReport& report);

// Copies the items of the selected folder `source` into `twin` (null when the output has none).
// Polls page.KeepRunning() before every item, and stops once the run halted. Returns the number
// of items copied.
std::uint64_t CopyFolderItems(RunPage& page, const SourceFolder& source, const std::shared_ptr<store::Folder>& twin,
                              const ItemFilter& filter, RunReport& report);

// Deletes every folder below and including `folder` that has no items and no subfolders (the
// store keeps the folders it must). Runs to the end whatever the page says; `visited` is told
// of each folder looked at.
void PruneEmptyFolders(store::Folder& folder, const std::function<void()>& visited = {});

}  // namespace runs
