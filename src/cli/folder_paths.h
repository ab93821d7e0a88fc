#pragma once
// Folder paths as the command line prints and takes them: two backslashes and the store's
// display name, then a backslash and the folder's name per level, each name printable with a
// backslash inside it written %5C (printable_text.h), so that every bare backslash separates two
// names: "\\Outlook\Inbox", "\\Outlook\..%5Cb/..%5C..". `info` prints them and `--folder` takes
// them, so a path copied from one works in the other.
//
// The store's own path of a folder (store::Folder::FolderPath) joins the raw names, so a folder
// named "a\b" and the folder "b" inside a folder "a" share it; the run library selects folders by
// that path, so selecting one of the two selects both.

#include <string>
#include <vector>

#include "runs/source_tree.h"
#include "store/contract.h"

namespace cli {

std::string PrintedTopPath(const store::Folder& top);
std::string PrintedSubfolderPath(const std::string& parentPath, const store::Folder& folder);

struct PrintedFolders {
    runs::SourceTree tree;
    std::string top;                  // the top folder's printed path
    std::string topStorePath;         // and its own
    std::vector<std::string> paths;   // the printed path of each folder of the tree, in its order
};

// Every folder below `top`; a StoreError when a folder cannot be read.
PrintedFolders ReadPrintedFolders(const store::Folder& top);

struct FolderChoice {
    std::vector<std::string> storePaths;  // what the run library selects them by; empty: no such folder
    std::vector<std::string> alsoTaken;   // printed paths of other folders those store paths select
};

// The folders a path given on the command line names, compared without regard to case: the top
// folder's path names the top (which a run takes as every folder); like-named siblings are all
// named.
FolderChoice ChooseFolders(const PrintedFolders& folders, const std::string& givenPath);

// A path given on the command line as it prints: its names read and written back printable.
std::string CanonicalPath(const std::string& givenPath);

}  // namespace cli
