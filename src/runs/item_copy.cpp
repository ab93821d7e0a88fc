/*
 * Fills an output in three stages: the source's folders are recreated as twins, items are copied
 * into them, and folders left empty are deleted. Twins are matched to source folders by index, and
 * a null twin carries a failure from the first stage to the second, where it is reported. Errors
 * of single items end in the report, while a failed write sets its halted text, which the copy
 * loop tests before each item.
 */
#include "runs/item_copy.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "runs/twin_folders.h"
#include "runs/run_context.h"
#include "store/store_error.h"

namespace runs {
namespace {

std::string Describe(const store::StoreError& error) { return error.description(); }

}  // namespace

std::optional<std::string> FolderClassFor(const std::string& defaultMessageClass) {
    static const std::array<std::pair<const char*, const char*>, 6> kClasses = {{
        {"IPM.Task", "IPF.Task"},
        {"IPM.Note", "IPF.Note"},
        {"IPM.Appointment", "IPF.Appointment"},
        {"IPM.Contact", "IPF.Contact"},
        {"IPM.StickyNote", "IPF.StickyNote"},
        {"IPM.Journal", "IPF.Journal"},
    }};
    // The whole class must match: "IPM.Note" gives "IPF.Note", but a longer class such as
    // "IPM.Note.Custom" gives none.
    for (const auto& [messageClass, folderClass] : kClasses)
        if (defaultMessageClass == messageClass) return folderClass;
    return std::nullopt;
}

std::string ContainerClassOf(const std::string& defaultMessageClass) {
    // Only the first three characters change, so "IPM.Note.Custom" becomes "IPF.Note.Custom"; a
    // class without that prefix comes back as it is.
    if (defaultMessageClass.compare(0, 3, "IPM") == 0) return "IPF" + defaultMessageClass.substr(3);
    return defaultMessageClass;
}

std::vector<std::shared_ptr<store::Folder>> MirrorFolderTree(RunPage& page, const SourceTree& source,
                                                             store::Folder& target) {
    // The target is not owned: the aliasing pointer only lets it stand beside the twins.
    const std::shared_ptr<store::Folder> top(std::shared_ptr<store::Folder>(), &target);
    std::vector<std::shared_ptr<store::Folder>> twins(source.folders.size());
    // Folders directly below the top have no parent index and share the entry keyed by the empty
    // optional.
    std::map<std::optional<std::size_t>, TwinFolders> siblingsBelow;  // by the parent's index
    for (std::size_t index = 0; index < source.folders.size() && page.KeepRunning(); ++index) {
        const SourceFolder& folder = source.folders[index];
        const auto& parentTwin = folder.parent ? twins[*folder.parent] : top;
        // A parent must come before its children in source.folders, since its twin is looked up
        // here. A null twin passes down: the whole subtree below it stays without twins.
        if (!parentTwin) continue;
        // try_emplace keeps an entry that exists, so all siblings go through the same TwinFolders
        // object.
        auto siblings = siblingsBelow.try_emplace(folder.parent, parentTwin).first;
        try {
            twins[index] = siblings->second.Add(folder.folder->FolderName(),
                                                FolderClassFor(folder.folder->DefaultMessageClass()));
        } catch (const store::StoreError&) {
            // Left without a twin: its items are reported as not copied when it is selected.
        }
    }
    return twins;
}

std::string ItemName(const std::string& folderPath, std::uint32_t position, const std::string& subject) {
    return folderPath + ": item " + std::to_string(position) + (subject.empty() ? "" : " (" + subject + ")");
}

std::string SavingLine(std::uint32_t position, std::uint32_t count, const std::string& subject) {
    return "Saving email " + std::to_string(position) + " from " + std::to_string(count) + ": " + subject;
}

void HaltAtWriteFailure(const store::StoreError& error, RunReport& report) {
    // The first failure's text is kept; later ones do not replace it.
    if (error.code() == store::kWriteFailed && !report.halted) report.halted = error.description();
}

void CopyItem(const store::Item& item, store::Items& targetItems) {
    try {
        const auto copy = targetItems.NewItem(item.MessageClass());
        item.CopyItemTo(*copy);
        copy->ItemFlagA(item.ItemFlagA());
        copy->ItemFlagB(item.ItemFlagB());
        copy->SaveItem();
    } catch (const store::StoreError& error) {
        // A source whose name map is damaged fails every item: the run stops at the first.
        if (error.code() == store::kStoreUnreadable)
            throw EarlyStop("No item can be copied from the source PST file: " + error.description());
        throw;
    }
}

bool CopyItemAt(RunPage& page, const std::string& folderPath, const store::Items& items, std::uint32_t position,
                store::Items& targetItems, const ItemFilter& filter, RunReport& report) {
    // Declared outside the try so that the catch can name the item; it is still empty when the
    // failure came before the subject was read.
    std::string subject;
    try {
        const auto item = items.At(position);
        if (!item) {
            report.itemsNotCopied.Add(ItemName(folderPath, position, "") + ": it cannot be read");
        } else if (const Verdict verdict = filter(*item); verdict) {
            // Reached only for items the filter takes, so one that is left out puts no line on the
            // page.
            subject = item->ItemSubject();
            page.ItemLine(SavingLine(position, items.Count(), subject));
            CopyItem(*item, targetItems);
            // Counted after CopyItem has returned, so an item whose save failed is not counted as
            // copied.
            ++report.itemsCopied;
            return true;
        } else {
            // A verdict that tests false must hold a reason, because it is dereferenced here as
            // the index of the count.
            ++report.itemsLeftOut[*verdict.leftOut];
        }
    } catch (const store::StoreError& error) {
        report.itemsNotCopied.Add(ItemName(folderPath, position, subject) + ": " + Describe(error));
        HaltAtWriteFailure(error, report);
    }
    return false;
}

std::uint64_t CopyFolderItems(RunPage& page, const SourceFolder& source, const std::shared_ptr<store::Folder>& twin,
                              const ItemFilter& filter, RunReport& report) {
    const std::string& folderPath = source.path;
    std::shared_ptr<store::Items> items, targetItems;
    std::uint32_t count = 0;
    try {
        items = source.folder->FolderItems();
        count = items->Count();
        // Added before the twin is looked at, so items that cannot be copied for want of a folder
        // still count as selected.
        report.itemsSelected += count;
        // Comes before the twin test: an empty folder without a twin loses nothing and is not
        // reported.
        if (count == 0) return 0;
        if (!twin) {
            report.foldersStoppedEarly.Add(folderPath + ": its folder could not be made in the output PST file.");
            return 0;
        }
        targetItems = twin->FolderItems();
    } catch (const store::StoreError& error) {
        report.foldersStoppedEarly.Add(folderPath + ": " + Describe(error));
        return 0;
    }
    page.StartItems(count);
    std::uint64_t copied = 0;
    for (std::uint32_t position = 1; position <= count && !report.halted && page.KeepRunning(); ++position) {
        if (CopyItemAt(page, folderPath, *items, position, *targetItems, filter, report)) ++copied;
        page.ItemPosition(position);
    }
    // Also reached after an early stop, so the position ends at the full count either way.
    page.ItemPosition(count);
    return copied;
}

// Each level catches its own errors, so a subfolder that fails within its own call does not keep
// its siblings from being pruned.
void PruneEmptyFolders(store::Folder& folder, const std::function<void()>& visited) {
    try {
        const auto subfolders = folder.SubFolders();
        // Runs from the last position to the first because a call may delete the folder it is
        // given: removing number 3 of 3 leaves 1 and 2 where they were, while going upwards would
        // skip folders.
        for (std::uint32_t position = subfolders->Count(); position >= 1; --position) {
            if (const auto sub = subfolders->At(position)) PruneEmptyFolders(*sub, visited);
            if (visited) visited();
        }
        // The counts are asked for after the subfolders were pruned, so a folder that held nothing
        // but empty folders is deleted too.
        if (folder.FolderItems()->Count() == 0 && folder.SubFolders()->Count() == 0) folder.DeleteFolder();
    } catch (const store::StoreError&) {
        // A folder the store keeps, or one it cannot read: left as it is.
    }
}

}  // namespace runs
