#include "cli/info_command.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/source_session.h"
#include "runs/folder_walk.h"
#include "runs/source_size.h"
#include "runs/store_kind_text.h"

namespace cli {

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments arguments(args, {{"--password-file"}, {}});
    if (arguments.positionals().size() != 1) throw UsageError("info takes one SOURCE");
    const auto& path = arguments.positionals().front();

    const auto size = runs::SourceSizeText(path);
    const SourceSession source(path, arguments.value("--password-file"), err);
    try {
        const auto store = source.mainStore();
        const auto kind = runs::StoreKindText(store->StoreKindCode(), store->IsOfflineStore());
        const auto walk = runs::WalkFolders(*store->TopFolder());
        out << "PST Name: " << path << '\n'
            << "PST File Type: " << kind << '\n'
            << "PST File Size(Bytes): " << size << '\n'
            << "Total Mails: " << walk.totalItems << '\n';
        for (const auto& entry : walk.entries) out << entry << '\n';
    } catch (const store::StoreError& error) {
        throw CommandError(Describe(error));
    }
    return 0;
}

}  // namespace cli
