/*
 * Checks how a flat list of folder entries becomes a tree of nodes with text, picture number and
 * path. An entry reads \\store\folder\...\message class, and a folder may carry an item count such
 * as "[12]". The tests build a tree from a few entries and mostly compare it as text, one line per
 * node, so that nesting, order, pictures and paths are checked together. The store's name gets no
 * node; the root shows the source file instead.
 */
#include "wizard/selection/folder_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wizard;

namespace {

using selection::BuildFolderTree;
using selection::FolderTreeNode;

// One line per node in pre-order: depth, text, image and the folder path ("-" when none).
std::vector<std::string> Describe(const FolderTreeNode& node, int depth = 0) {
    // The node's own line comes first and the children follow at depth + 1, in stored order.
    std::vector<std::string> lines{std::to_string(depth) + " " + node.text + " #" + std::to_string(node.image) +
                                   " " + node.folderPath.value_or("-")};
    for (const auto& child : node.children) {
        const auto below = Describe(child, depth + 1);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

TEST(FolderTree, NestsFoldersUnderTheirParentsIgnoringTheParentsCounts) {
    const auto root = BuildFolderTree("/data/a.pst", {
        "\\\\Archive\\Inbox[12]\\IPM.Note",
        "\\\\Archive\\Inbox\\Old\\IPM.Note",
        "\\\\Archive\\Inbox\\Old\\Older[3]\\IPM.Note",
        "",  // skipped
        "\\\\Archive\\Calendar[1]\\IPM.Appointment",
    });
    // "Inbox\Old" is placed under "Inbox[12]" because the parent's text is matched without its
    // count. The count stays in the node's text but is cut from the path, as in "Older[3]" against
    // "...\Older".
    EXPECT_EQ(Describe(root), (std::vector<std::string>{
                                  "0 /data/a.pst #0 -",
                                  "1 Inbox[12] #10 \\\\Archive\\Inbox",
                                  "2 Old #10 \\\\Archive\\Inbox\\Old",
                                  "3 Older[3] #10 \\\\Archive\\Inbox\\Old\\Older",
                                  "1 Calendar[1] #10 \\\\Archive\\Calendar",
                              }));
}

TEST(FolderTree, PicturesComeFromTheMessageClassOfTheFolder) {
    const std::pair<const char*, int> cases[] = {
        {"IPM.Note", 10},       {"IPM.Appointment", 10}, {"IPM.Activity", 10}, {"IPM.Note.OutlookHomepage", 10},
        {"IPM.Task", 8},        {"IPM.StickyNote", 5},   {"IPM.Contact", 11},  {"IPM.Journal", 4},
        {"ipm.task", 10},  // classes are matched exactly
    };
    for (const auto& [messageClass, image] : cases) {
        const auto root = BuildFolderTree("s.pst", {std::string("\\\\S\\Inbox\\") + messageClass});
        // ASSERT ends the test here, so children[0] is not read from an empty list.
        ASSERT_EQ(root.children.size(), 1u);
        EXPECT_EQ(root.children[0].image, image) << messageClass;
    }
}

TEST(FolderTree, PiecesWithoutAnEntryOfTheirOwnGetPicturesByName) {
    // Entries whose parents have no entry (a folder name holding a backslash splits too).
    const auto root = BuildFolderTree("s.pst", {
        "\\\\S\\Inbox\\a\\IPM.Task",
        "\\\\S\\Outbox\\b\\IPM.Task",
        "\\\\S\\Sent Items\\c\\IPM.Task",
        "\\\\S\\Other\\d\\IPM.Task",
        "\\\\S\\Odd\\Name[2]\\IPM.Note",
    });
    // The upper folders appear just as parts of longer entries, so they have no path and no
    // message class. Inbox, Outbox and Sent Items get 4, 7 and 8 by name, other names 11.
    EXPECT_EQ(Describe(root), (std::vector<std::string>{
                                  "0 s.pst #0 -",
                                  "1 Inbox #4 -", "2 a #8 \\\\S\\Inbox\\a",
                                  "1 Outbox #7 -", "2 b #8 \\\\S\\Outbox\\b",
                                  "1 Sent Items #8 -", "2 c #8 \\\\S\\Sent Items\\c",
                                  "1 Other #11 -", "2 d #8 \\\\S\\Other\\d",
                                  "1 Odd #11 -", "2 Name[2] #10 \\\\S\\Odd\\Name",
                              }));
}

TEST(FolderTree, BracketsAndSpacesInNamesAreCutAsTheEntriesAre) {
    const auto root = BuildFolderTree("s.pst", {
        "  \\\\S\\Box [old]\\IPM.Note",        // leading blanks dropped; "[" cuts the path
        "\\\\S\\Box [old]\\Sub[4]\\IPM.Note",  // no match: the first node reads "Box " cut at "["
        "\\\\S\\Plain\\IPM.Note",
    });
    // The first node, "Box [old]", is compared as "Box ", while the second entry asks for the
    // parent "Box [old]". They differ, so a second node of the same text is made, without a path
    // and with picture 11, and Sub goes below it.
    EXPECT_EQ(Describe(root), (std::vector<std::string>{
                                  "0 s.pst #0 -",
                                  "1 Box [old] #10   \\\\S\\Box ",  // the path keeps the entry's blanks
                                  "1 Box [old] #11 -",
                                  "2 Sub[4] #10 \\\\S\\Box [old]\\Sub",
                                  "1 Plain #10 \\\\S\\Plain",
                              }));
}

}  // namespace
