#include "cli/info_command.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/folder_paths.h"
#include "cli/printable_text.h"
#include "cli/source_session.h"
#include "runs/source_size.h"
#include "runs/store_kind_text.h"

namespace cli {
namespace {

// One folder as the split job holds it: "\\Outlook\Inbox[8]\IPM.Note", the count left out when
// the folder holds no items.
struct FolderEntry {
    std::string text;
    std::uint32_t items = 0;
};

FolderEntry EntryOf(const std::string& printedPath, const store::Folder& folder) {
    const std::uint32_t items = folder.FolderItems()->Count();
    // Appended piece by piece: GCC 12 takes `"[" + std::to_string(n)` for an overlapping copy.
    std::string text = printedPath;
    if (items != 0) text.append("[").append(std::to_string(items)).append("]");
    text.append("\\").append(Printable(folder.DefaultMessageClass()));
    return {std::move(text), items};
}

}  // namespace

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments arguments(args, {{"--password-file"}, {}});
    if (arguments.positionals().size() != 1) throw UsageError("info takes one SOURCE");
    const auto& path = arguments.positionals().front();

    const auto size = runs::SourceSizeText(path);
    const SourceSession source(path, arguments.value("--password-file"), err);
    try {
        const auto store = source.mainStore();
        const auto kind = runs::StoreKindText(store->StoreKindCode(), store->IsOfflineStore());
        const auto folders = ReadPrintedFolders(*store->TopFolder());
        std::vector<FolderEntry> entries;
        std::uint32_t totalItems = 0;
        for (std::size_t i = 0; i < folders.paths.size(); ++i) {
            entries.push_back(EntryOf(folders.paths[i], *folders.tree.folders[i].folder));
            totalItems += entries.back().items;
        }
        out << "PST Name: " << Printable(path) << '\n'
            << "PST File Type: " << kind << '\n'
            << "PST File Size(Bytes): " << size << '\n'
            << "Total Mails: " << totalItems << '\n';
        for (const auto& entry : entries) out << entry.text << '\n';
    } catch (const store::StoreError& error) {
        throw CommandError(Describe(error));
    }
    return 0;
}

}  // namespace cli
