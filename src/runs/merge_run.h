#pragma once
// Several stores into one new PST file: every item of every source (PST or OST, ANSI or
// Unicode), the top folders' own items included, each source's folder tree joined into the one
// new store (merged_folder_tree.h): folders with the same path below the top folder become one
// folder, like-named siblings of one source stay apart. With `dedupe`, an item that is the same
// message as one already in its folder is left out (duplicate_items.h). The sources are only
// read.
//
// The new file is written under a partial name and takes its own only once it is closed whole:
// a merge that cannot finish (a source that cannot be opened or read, a full disk, a stop)
// leaves no file at the output path. An item or folder that cannot be read does not stop it; the
// report lists them.

#include <optional>
#include <string>
#include <vector>

#include "runs/run_page.h"
#include "runs/session_factory.h"

namespace runs {

struct MergeSource {
    std::string path;
    std::string password;  // empty: the source needs none
};

struct MergeRequest {
    std::string outputPath;  // where nothing stands yet
    std::vector<MergeSource> sources;
    int formatCode = store::kCreateUnicode;
    std::optional<int> encryptionCode;       // none: the store's default
    std::optional<std::string> password;     // of the new file
    std::optional<std::string> displayName;  // none: the first source's
    bool dedupe = false;
};

// Runs the merge on the calling thread. Ends with page.Finish and a report whose one output is
// the new file, or with page.StoppedEarly saying why no file was written.
void RunMerge(RunPage& page, const MergeRequest& request, const SessionFactory& createSession);

}  // namespace runs
