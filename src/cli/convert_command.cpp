#include "cli/convert_command.h"

#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "cli/arguments.h"
#include "cli/interrupt.h"
#include "cli/command_error.h"
#include "cli/output_option_names.h"
#include "cli/password_file.h"
#include "cli/source_session.h"
#include "runs/folder_tree_walk.h"
#include "store/store_error.h"
#include "store/text_compare.h"

namespace cli {
namespace {

struct TargetOptions {
    int format = store::kCreateUnicode;
    std::optional<int> encryption;
    std::optional<std::string> password;
    std::optional<std::string> displayName;
};

// "IPM.Appointment" holds in a folder of class "IPF.Appointment".
std::string FolderClassOf(const std::string& messageClass) {
    if (messageClass.compare(0, 3, "IPM") == 0) return "IPF" + messageClass.substr(3);
    return messageClass;
}

// A signal asked the convert to stop.
struct Interrupted {};

// What could not be copied is told on standard error and counted; the rest is still copied.
// The tree is copied as it is: two source folders of one name under one parent (as stores
// synchronised from a server hold them) stay two folders, each with its own items. Only a folder
// the new store already had (Deleted Items) takes the source's folder of its name.
class Copier : public runs::FolderTreeVisitor {
public:
    // The top is not owned: the aliasing pointer only lets it share the stack with the copies.
    Copier(std::ostream& err, store::Folder& targetTop) : err_(err) {
        targets_.push_back({std::shared_ptr<store::Folder>(std::shared_ptr<store::Folder>(), &targetTop), {}});
    }

    void CopyTree(const store::Folder& sourceTop) {
        CopyItems(sourceTop, *targets_.back().folder);
        runs::WalkFolderTree(sourceTop, *this);
    }

    bool EnterFolder(const store::Folder& folder) override {
        StopWhenInterrupted();
        auto copy = CopyOf(folder, targets_.back());
        ++folders_;
        CopyItems(folder, *copy);
        targets_.push_back({std::move(copy), {}});
        return true;
    }
    void LeaveFolder(const store::Folder&) override { targets_.pop_back(); }
    void FolderFailed(const store::Folder& parent, const store::StoreError& error) override {
        Report("a subfolder of " + parent.FolderPath(), error);
    }

    int failures() const { return failures_; }
    int items() const { return items_; }
    int folders() const { return folders_; }

private:
    struct Target {
        std::shared_ptr<store::Folder> folder;
        std::set<std::string> namesCopied;  // case folded, as folder names compare
    };

    static std::shared_ptr<store::Folder> CopyOf(const store::Folder& folder, Target& parent) {
        const auto name = folder.FolderName();
        const auto siblings = parent.folder->SubFolders();
        if (parent.namesCopied.insert(store::FoldCase(name)).second) {
            if (auto kept = siblings->At(name)) return kept;
        }
        return siblings->AddFolderBesideNamesake(name, FolderClassOf(folder.DefaultMessageClass()));
    }

    void CopyItems(const store::Folder& source, store::Folder& target) {
        const auto path = source.FolderPath();
        std::shared_ptr<store::Items> items;
        try {
            items = source.FolderItems();
        } catch (const store::StoreError& error) {
            return Report("items of " + path, error);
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
                Report("item " + std::to_string(i) + " of " + path, error);
            }
        }
    }

    // Unwinds to RunConvert, whose target session then removes the unfinished file.
    static void StopWhenInterrupted() {
        if (InterruptStops::Interrupted()) throw Interrupted();
    }

    void Report(const std::string& where, const store::StoreError& error) {
        err_ << "quoravel: " << where << ": " << Describe(error) << '\n';
        ++failures_;
    }

    std::ostream& err_;
    std::vector<Target> targets_;  // the copy of each folder entered so far
    int failures_ = 0, items_ = 0, folders_ = 0;
};

TargetOptions ReadTargetOptions(const Arguments& arguments) {
    TargetOptions options;
    options.format = AnsiNamed(arguments.value("--format")) ? store::kCreateAnsi : store::kCreateUnicode;
    if (const auto encryption = EncryptionNamed(arguments.value("--encryption")))
        options.encryption = runs::EncryptionCode(*encryption);
    if (const auto file = arguments.value("--new-password-file")) options.password = ReadNewPasswordFile(*file);
    options.displayName = arguments.value("--display-name");
    return options;
}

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
    const auto& targetPath = arguments.positionals()[1];
    const TargetOptions options = ReadTargetOptions(arguments);
    const SourceSession source(arguments.positionals()[0], arguments.value("--password-file"), err);
    int failures = 0, items = 0, folders = 0;
    const InterruptStops interrupt;
    try {
        const auto sourceTop = source.mainStore()->TopFolder();
        auto target = CreateTarget(targetPath, options, *sourceTop);
        const auto targetTop = target->StoreList()->MainStore()->TopFolder();
        Copier copier(err, *targetTop);
        copier.CopyTree(*sourceTop);
        failures = copier.failures(), items = copier.items(), folders = copier.folders();
        target->CloseSession();
    } catch (const store::StoreError& error) {
        throw CommandError(targetPath + ": " + Describe(error));
    } catch (const Interrupted&) {
        throw CommandError("interrupted: the unfinished " + targetPath + " was removed");
    }
    out << targetPath << '\n';
    err << "Copied " << items << " items in " << folders << " folders";
    if (failures != 0) err << "; " << failures << " could not be copied";
    err << '\n';
    return failures == 0 ? 0 : 1;
}

}  // namespace cli
