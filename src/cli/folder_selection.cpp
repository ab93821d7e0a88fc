#include "cli/folder_selection.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/folder_paths.h"
#include "store/store_error.h"

namespace cli {

std::vector<std::string> SelectedFolders(const SourceSession& source, const std::vector<std::string>& givenPaths,
                                         std::ostream& err) {
    std::vector<std::string> selected;
    try {
        const auto top = source.mainStore()->TopFolder();
        if (givenPaths.empty()) return {top->FolderPath()};
        const PrintedFolders folders = ReadPrintedFolders(*top);
        for (const auto& given : givenPaths) {
            const FolderChoice choice = ChooseFolders(folders, given);
            if (choice.storePaths.empty()) throw UsageError("the source has no folder " + CanonicalPath(given));
            for (const auto& other : choice.alsoTaken)
                err << "quoravel: " << CanonicalPath(given) << " also selects " << other
                    << ", which the store names the same way\n";
            selected.insert(selected.end(), choice.storePaths.begin(), choice.storePaths.end());
        }
    } catch (const store::StoreError& error) {
        throw CommandError(Describe(error));
    }
    return selected;
}

}  // namespace cli
