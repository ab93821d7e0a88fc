#include "runs/item_copy.h"

#include <array>
#include <utility>
#include <vector>

#include "runs/folder_tree_walk.h"
#include "runs/run_context.h"
#include "store/store_error.h"

namespace runs {
namespace {

// Builds the twin of each source folder below the target, keeping the chain of twins of the
// folders entered so far.
class Mirror : public FolderTreeVisitor {
public:
    // The target is not owned: the aliasing pointer only lets it share the chain with the twins.
    Mirror(RunPage& page, store::Folder& target) : m_page(page) { m_twins.emplace_back(std::shared_ptr<store::Folder>(), &target); }

    bool EnterFolder(const store::Folder& folder) override {
        if (!m_page.KeepRunning()) return false;
        const auto name = folder.FolderName();
        const auto siblings = m_twins.back()->SubFolders();
        auto twin = siblings->At(name);
        if (!twin) twin = siblings->AddFolder(name, FolderClassFor(folder.DefaultMessageClass()));
        m_twins.push_back(std::move(twin));
        return true;
    }
    void LeaveFolder(const store::Folder&) override { m_twins.pop_back(); }
    void FolderFailed(const store::Folder&, const store::StoreError&) override {}

private:
    RunPage& m_page;
    std::vector<std::shared_ptr<store::Folder>> m_twins;
};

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
    for (const auto& [messageClass, folderClass] : kClasses)
        if (defaultMessageClass == messageClass) return folderClass;
    return std::nullopt;
}

void MirrorFolderTree(RunPage& page, const store::Folder& source, store::Folder& target) {
    Mirror mirror(page, target);
    WalkFolderTree(source, mirror);
}

std::string TwinPath(const std::string& folderPath, const std::string& sourceRootPath,
                     const std::string& targetRootPath) {
    if (folderPath.compare(0, sourceRootPath.size(), sourceRootPath) != 0) return folderPath;
    return targetRootPath + folderPath.substr(sourceRootPath.size());
}

std::string ItemName(const std::string& folderPath, std::uint32_t position, const std::string& subject) {
    return folderPath + ": item " + std::to_string(position) + (subject.empty() ? "" : " (" + subject + ")");
}

std::string SavingLine(std::uint32_t position, std::uint32_t count, const std::string& subject) {
    return "Saving email " + std::to_string(position) + " from " + std::to_string(count) + ": " + subject;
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

std::uint64_t CopyFolderItems(RunPage& page, const store::Session& source, const store::Session& output,
                              const std::string& folderPath, const std::string& sourceRootPath,
                              const ItemFilter& filter, RunReport& report) {
    std::shared_ptr<store::Items> items, targetItems;
    std::uint32_t count = 0;
    try {
        items = source.FindFolderByPath(folderPath)->FolderItems();
        count = items->Count();
        if (count == 0) return 0;
        const auto twinPath = TwinPath(folderPath, sourceRootPath, TopFolderOf(output)->FolderPath());
        targetItems = output.FindFolderByPath(twinPath)->FolderItems();
    } catch (const store::StoreError& error) {
        report.foldersStoppedEarly.Add(folderPath + ": " + Describe(error));
        return 0;
    }
    page.StartItems(count);
    std::uint64_t copied = 0;
    for (std::uint32_t position = 1; position <= count && page.KeepRunning(); ++position) {
        std::string subject;
        try {
            const auto item = items->At(position);
            if (!item) {
                report.itemsNotCopied.Add(ItemName(folderPath, position, "") + ": it cannot be read");
            } else if (filter(*item)) {
                subject = item->ItemSubject();
                page.ItemLine(SavingLine(position, count, subject));
                CopyItem(*item, *targetItems);
                ++copied;
            }
        } catch (const store::StoreError& error) {
            report.itemsNotCopied.Add(ItemName(folderPath, position, subject) + ": " + Describe(error));
        }
        page.ItemPosition(position);
    }
    page.ItemPosition(count);
    report.itemsCopied += copied;
    return copied;
}

void PruneEmptyFolders(store::Folder& folder, const std::function<void()>& visited) {
    try {
        const auto subfolders = folder.SubFolders();
        for (std::uint32_t position = subfolders->Count(); position >= 1; --position) {
            if (const auto sub = subfolders->At(position)) PruneEmptyFolders(*sub, visited);
            if (visited) visited();
        }
        if (folder.FolderItems()->Count() == 0 && folder.SubFolders()->Count() == 0) folder.DeleteFolder();
    } catch (const store::StoreError&) {
        // A folder the store keeps, or one it cannot read: left as it is.
    }
}

}  // namespace runs
