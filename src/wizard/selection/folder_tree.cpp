/*
 * Turns a flat list of folder entries into a tree under one root node for the data file. An entry
 * is a backslash-separated path whose last piece is a message class and whose folder names may
 * carry an item count in brackets. BuildFolderTree cleans each entry and drops its first piece,
 * then PlaceFolder walks the remaining pieces down from the root, reusing nodes that exist, adding
 * those that do not, and marking the node where the class is reached.
 */
#include "wizard/selection/folder_tree.h"

#include <cctype>

namespace wizard {

namespace selection {
namespace {

std::string RemoveDoubleBackslashes(std::string text) {
    // Both backslashes of a pair go, so the text on either side is joined; three in a row leave
    // one.
    for (auto at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at))
        text.erase(at, 2);
    return text;
}

std::string TrimLeadingSpace(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])) != 0) ++first;
    return text.substr(first);
}

// Text with n backslashes gives n + 1 pieces, empty ones included; empty text gives one empty
// piece.
std::vector<std::string> SplitAtBackslashes(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (auto at = text.find('\\'); at != std::string::npos; at = text.find('\\', start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// A node's name without the item count it shows: cut before its last "[".
std::string WithoutCount(const std::string& text) {
    const auto bracket = text.rfind('[');
    return bracket == std::string::npos ? text : text.substr(0, bracket);
}

// This image is provisional: when an entry's class piece is reached, PlaceFolder replaces the
// image of the folder it ends at.
int ImageOfPathPiece(const std::string& piece) {
    if (piece == "Inbox") return kImageJournal;
    if (piece == "Outbox") return kImageOutbox;
    if (piece == "Sent Items") return kImageTask;
    return kImageContact;
}

int ImageOfMessageClass(const std::string& messageClass) {
    if (messageClass == "IPM.Task") return kImageTask;
    if (messageClass == "IPM.StickyNote") return kImageStickyNote;
    if (messageClass == "IPM.Contact") return kImageContact;
    if (messageClass == "IPM.Journal") return kImageJournal;
    return kImagePlainFolder;  // IPM.Appointment, IPM.Activity, IPM.Note and every other class
}

// The folder path an entry names: the entry cut before its class, then before its count.
std::string FolderPathOfEntry(const std::string& entry) {
    const auto lastBackslash = entry.rfind('\\');
    std::string path = lastBackslash == std::string::npos ? entry : entry.substr(0, lastBackslash);
    // For Top\Inbox[5]\IPM.Note the class goes first and then the count, which leaves Top\Inbox.
    if (entry.find('[') != std::string::npos) {
        const auto bracket = path.rfind('[');
        if (bracket != std::string::npos) path.erase(bracket);
    }
    return path;
}

FolderTreeNode* FindChild(FolderTreeNode& parent, const std::string& piece) {
    for (auto& child : parent.children)
        if (WithoutCount(child.text) == piece) return &child;
    return nullptr;
}

void PlaceFolder(const std::string& rest, FolderTreeNode& start, const std::string& entry) {
    const auto lastBackslash = rest.rfind('\\');
    const std::string classText = lastBackslash == std::string::npos ? std::string() : rest.substr(lastBackslash + 1);
    FolderTreeNode* current = &start;
    for (const std::string& piece : SplitAtBackslashes(rest)) {
        if (FolderTreeNode* found = FindChild(*current, piece)) {
            current = found;
        } else if (piece != classText) {
            current->children.push_back({piece, ImageOfPathPiece(piece), std::nullopt, {}});
            // Adding a child may move its siblings in memory, so the pointer is taken after the
            // push. The nodes above stay put, because only this one vector grows.
            current = &current->children.back();
        } else {
            current->image = ImageOfMessageClass(piece);
            current->folderPath = FolderPathOfEntry(entry);
            return;
        }
    }
}

}  // namespace

FolderTreeNode BuildFolderTree(const std::string& sourcePath,
                               const std::vector<std::string>& folderEntries) {
    FolderTreeNode root{sourcePath, kImageDataFile, std::nullopt, {}};
    for (const std::string& entry : folderEntries) {
        if (entry.empty()) continue;
        const std::string reduced = TrimLeadingSpace(RemoveDoubleBackslashes(entry));
        const auto firstBackslash = reduced.find('\\');
        const std::string rest = firstBackslash == std::string::npos ? std::string() : reduced.substr(firstBackslash + 1);
        // The untouched entry goes along because the folder path is cut from it, so that path
        // keeps any leading spaces and doubled backslashes that `rest` has lost.
        PlaceFolder(rest, root, entry);
    }
    return root;
}

}  // namespace selection

}  // namespace wizard
