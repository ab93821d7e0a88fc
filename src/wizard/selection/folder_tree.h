#pragma once
// The folder tree of the tree page, built from the split job's folder entries
// ("\\Store\Inbox[12]\IPM.Note", in pre-order) without any widget, so the page only draws it.
//
// Each entry is cut into pieces at its backslashes; the store's display name is dropped. A
// piece that no child of the current node names (bracketed counts ignored) becomes a new node;
// the last piece, the folder's message class, then picks the folder node's picture and attaches
// the folder path (the entry without its count and class).

#include <optional>
#include <string>
#include <vector>

namespace wizard {

namespace selection {

// Pictures of image strip 181 that the tree uses.
enum FolderImage : int {
    kImageDataFile = 0,
    kImageJournal = 4,      // also a path piece "Inbox"
    kImageStickyNote = 5,
    kImageOutbox = 7,
    kImageTask = 8,         // also a path piece "Sent Items"
    kImagePlainFolder = 10,
    kImageContact = 11,     // also any other path piece
};

struct FolderTreeNode {
    std::string text;                       // folder name, with "[count]" when it holds items
    int image = kImagePlainFolder;
    std::optional<std::string> folderPath;  // the store's path of the folder; none on the root
    std::vector<FolderTreeNode> children;
};

// The root node (text = the source path, image 0) with every folder entry placed below it.
FolderTreeNode BuildFolderTree(const std::string& sourcePath,
                               const std::vector<std::string>& folderEntries);

}  // namespace selection

}  // namespace wizard
