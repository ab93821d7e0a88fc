#include "cli/convert_command.h"

#include <memory>
#include <ostream>
#include <vector>

#include "cli/arguments.h"
#include "cli/interrupt.h"
#include "cli/command_error.h"
#include "cli/counted.h"
#include "cli/folder_paths.h"
#include "cli/password_file.h"
#include "cli/printable_text.h"
#include "cli/source_session.h"
#include "cli/target_options.h"
#include "runs/folder_tree_walk.h"
#include "runs/item_copy.h"
#include "runs/twin_folders.h"
#include "store/stated_item_count.h"
#include "store/store_error.h"

namespace cli {
namespace {

// A signal asked the convert to stop.
struct Interrupted {};

// An error every later item would meet too (a full disk, a source whose name map is damaged):
// the convert stops at it. Not a StoreError, so that the folder walk does not take it for the
// failure of one folder.
struct StopsTheRun {
    store::StoreError error;
};

// What could not be copied is told on standard error and counted by items: an item that fails,
// and the items of a folder whose item list cannot be read (as many as the folder says it
// holds). The rest is still copied, unless the new file itself cannot be written any more.
// The tree is copied by the rule every split follows (runs/twin_folders.h): like-named sibling
// folders stay two folders, each with its own items. Folders are told by the paths `info` prints.
class Copier : public runs::FolderTreeVisitor {
public:
    // The top is not owned: the aliasing pointer only lets it share the stack with the copies.
    Copier(std::ostream& err, store::Folder& targetTop) : err_(err) {
        targets_.emplace_back(std::shared_ptr<store::Folder>(std::shared_ptr<store::Folder>(), &targetTop));
    }

    void CopyTree(const store::Folder& sourceTop) {
        paths_.push_back(PrintedTopPath(sourceTop));
        CopyItems(sourceTop, *targets_.back().parent(), paths_.back());
        runs::WalkFolderTree(sourceTop, *this);
    }

    bool EnterFolder(const std::shared_ptr<store::Folder>& folder) override {
        StopWhenInterrupted();
        auto copy = targets_.back().Add(folder->FolderName(), runs::ContainerClassOf(folder->DefaultMessageClass()));
        ++folders_;
        auto path = PrintedSubfolderPath(paths_.back(), *folder);
        CopyItems(*folder, *copy, path);
        targets_.emplace_back(std::move(copy));
        paths_.push_back(std::move(path));
        return true;
    }
    void LeaveFolder(const store::Folder&) override {
        targets_.pop_back();
        paths_.pop_back();
    }
    // The parent is the folder entered last.
    void FolderFailed(const store::Folder&, const store::StoreError& error) override {
        Report("subfolders of " + paths_.back(), error);
        unreadFolders_.push_back("subfolders of " + paths_.back());
    }

    std::uint64_t itemsFailed() const { return itemsFailed_; }
    const std::vector<std::string>& unreadFolders() const { return unreadFolders_; }
    std::uint64_t items() const { return items_; }
    int folders() const { return folders_; }

private:
    void CopyItems(const store::Folder& source, store::Folder& target, const std::string& path) {
        std::shared_ptr<store::Items> items;
        try {
            items = source.FolderItems();
        } catch (const store::StoreError& error) {
            Report("items of " + path, error);
            const auto stated = store::StatedItemCount(source);
            itemsFailed_ += stated.value_or(0);
            unreadFolders_.push_back(path + (stated ? " (" + Counted(*stated, "item") + ")" : ""));
            return;
        }
        const auto targetItems = target.FolderItems();
        const auto count = items->Count();
        err_ << "Copying " << path << ": " << count << (count == 1 ? " item" : " items") << '\n';
        for (std::uint32_t i = 1; i <= count; ++i) {
            StopWhenInterrupted();
            try {
                const auto item = items->At(i);
                if (!item) continue;
                const auto copy = targetItems->NewItem(std::nullopt);
                item->CopyItemTo(*copy);
                copy->SaveItem();
                ++items_;
            } catch (const store::StoreError& error) {
                // A full disk, or a source whose name map is damaged, fails every item after
                // this one: the run stops at the first.
                if (error.code() == store::kWriteFailed || error.code() == store::kStoreUnreadable)
                    throw StopsTheRun{error};
                Report("item " + std::to_string(i) + " of " + path, error);
                ++itemsFailed_;
            }
        }
    }

    // Unwinds to RunConvert, whose target session then removes the unfinished file.
    static void StopWhenInterrupted() {
        if (InterruptStops::Interrupted()) throw Interrupted();
    }

    void Report(const std::string& where, const store::StoreError& error) {
        err_ << "quoravel: " << where << ": " << Describe(error) << '\n';
    }

    std::ostream& err_;
    std::vector<runs::TwinFolders> targets_;  // below the copy of each folder entered so far
    std::vector<std::string> paths_;          // the printed path of each folder entered so far
    std::uint64_t items_ = 0, itemsFailed_ = 0;
    int folders_ = 0;
    std::vector<std::string> unreadFolders_;  // folders whose items or subfolders could not be read
};

// The new store takes the source's display name unless it is given one.
std::unique_ptr<store::Session> CreateTarget(const std::string& path, TargetOptions options,
                                             const store::Folder& sourceTop) {
    if (!options.displayName) options.displayName = sourceTop.FolderPath().substr(2);
    auto session = store::CreateSession();
    session->OpenPstFile(path, options.format, options.displayName, options.password,
                         options.encryption);
    return session;
}

}  // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments arguments(args, {{"--password-file", "--format", "--encryption",
                                      "--new-password-file", "--display-name"},
                                     {}});
    if (arguments.positionals().size() != 2) throw UsageError("convert takes SOURCE and TARGET.pst");
    RefuseTwoFromStandardInput(arguments.value("--password-file"), arguments.value("--new-password-file"));
    const auto& targetPath = arguments.positionals()[1];
    const TargetOptions options = ReadTargetOptions(arguments);
    const SourceSession source(arguments.positionals()[0], arguments.value("--password-file"), err);
    std::uint64_t items = 0, itemsFailed = 0;
    int folders = 0;
    std::vector<std::string> unreadFolders;
    const InterruptStops interrupt;
    try {
        const auto sourceTop = source.mainStore()->TopFolder();
        auto target = CreateTarget(targetPath, options, *sourceTop);
        const auto targetTop = target->StoreList()->MainStore()->TopFolder();
        Copier copier(err, *targetTop);
        copier.CopyTree(*sourceTop);
        items = copier.items(), itemsFailed = copier.itemsFailed(), folders = copier.folders();
        unreadFolders = copier.unreadFolders();
        target->CloseSession();
    } catch (const store::StoreError& error) {
        throw CommandError(Printable(targetPath) + ": " + Describe(error));
    } catch (const StopsTheRun& stop) {
        const bool ofTheSource = stop.error.code() == store::kStoreUnreadable;
        throw CommandError(Printable(ofTheSource ? arguments.positionals()[0] : targetPath) + ": " +
                           Describe(stop.error) + "; the unfinished " + Printable(targetPath) + " was removed");
    } catch (const Interrupted&) {
        throw CommandError("interrupted: the unfinished " + Printable(targetPath) + " was removed");
    }
    out << Printable(targetPath) << '\n';
    err << "Copied " << items << " items in " << folders << " folders";
    if (itemsFailed != 0) err << "; " << Counted(itemsFailed, "item") << " could not be copied";
    if (!unreadFolders.empty()) {
        err << "; " << Counted(unreadFolders.size(), "folder") << " could not be read:";
        for (std::size_t i = 0; i < unreadFolders.size(); ++i) err << (i == 0 ? " " : ", ") << unreadFolders[i];
    }
    err << '\n';
    return itemsFailed == 0 && unreadFolders.empty() ? 0 : 1;
}

}  // namespace cli
