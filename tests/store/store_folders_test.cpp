// Folders and items through the contract: paths, lookups by name and path, message classes, and
// damage that stays with the folder or item it hits.

#include "pst/messaging/message_store.h"
#include "pst/messaging/property_tags.h"
#include "store/contract.h"
#include "store/pst_folder.h"
#include "store/pst_item.h"
#include "store/store_error.h"
#include "store/text_compare.h"
#include "support/damaged_copy.h"
#include "support/open_sample.h"

#include <gtest/gtest.h>

#include <algorithm>

using test_support::OpenSample;
using test_support::DamagedCopy;

namespace {

// Expected both for a path that leads to no folder and for a property the item does not have.
constexpr std::uint32_t kNotFound = 0x8004010F;
constexpr std::uint32_t kCorrupt = 0x80040601;

TEST(Folders, PathsStartWithTheStoresDisplayNameAndAddOneNamePerLevel) {
    const auto session = OpenSample("aspose-source.pst");
    const auto top = session->StoreList()->MainStore()->TopFolder();
    EXPECT_EQ(top->FolderPath(), "\\\\Outlook");
    const auto subfolders = top->SubFolders();
    // Positions count from 1, so this is the second subfolder. Position 0 and the one past Count()
    // give null instead of throwing, as the checks below show.
    const auto inbox = subfolders->At(2);
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->FolderName(), "Inbox");
    EXPECT_EQ(inbox->FolderPath(), "\\\\Outlook\\Inbox");
    EXPECT_EQ(inbox->SubFolders()->At(1)->FolderPath(), "\\\\Outlook\\Inbox\\SubInbox");
    EXPECT_EQ(subfolders->At(0), nullptr);
    EXPECT_EQ(subfolders->At(subfolders->Count() + 1), nullptr);
    EXPECT_EQ(inbox->FolderItems()->At(0), nullptr);
    // This Inbox holds 8 items, so 9 is the first position past the end.
    EXPECT_EQ(inbox->FolderItems()->At(9), nullptr);
}

TEST(Folders, AtNameIgnoresCase) {
    const auto session = OpenSample("aspose-source.pst");
    const auto subfolders = session->StoreList()->MainStore()->TopFolder()->SubFolders();
    for (const char* name : {"Sent Items", "sent items", "SENT ITEMS"}) {
        const auto folder = subfolders->At(std::string(name));
        ASSERT_TRUE(folder) << name;
        EXPECT_EQ(folder->FolderPath(), "\\\\Outlook\\Sent Items");
    }
    // The whole name has to match: the start of "Sent Items" finds nothing.
    EXPECT_EQ(subfolders->At(std::string("Sent")), nullptr);
}

TEST(Folders, FindFolderByPathResolvesEachLevelOrFails) {
    const auto session = OpenSample("aspose-source.pst");
    // Each pair is the path asked for and the path the found folder reports. The folder answers in
    // its stored spelling, whatever case the caller used, and the store's name alone leads to the
    // top folder.
    const std::vector<std::pair<std::string, std::string>> found = {
        {"\\\\Outlook\\Inbox\\SubInbox", "\\\\Outlook\\Inbox\\SubInbox"},
        {"\\\\outlook\\INBOX\\subinbox", "\\\\Outlook\\Inbox\\SubInbox"},
        {"\\\\Outlook\\Junk E-mail", "\\\\Outlook\\Junk E-mail"},
        {"\\\\Outlook", "\\\\Outlook"},
    };
    for (const auto& [path, expected] : found) {
        const auto folder = session->FindFolderByPath(path);
        ASSERT_TRUE(folder) << path;
        EXPECT_EQ(folder->FolderPath(), expected);
    }
    // In turn: an unknown child, another store's name, an empty path, a trailing separator (an
    // empty last name), no separator after the store's name, and no leading backslashes. They fail
    // with an exception, unlike At, which gives null for a name it does not find.
    for (const std::string path : {"\\\\Outlook\\Nope", "\\\\Other\\Inbox", "", "\\\\Outlook\\Inbox\\",
                                   "\\\\OutlookInbox", "Outlook\\Inbox"}) {
        try {
            session->FindFolderByPath(path);
            ADD_FAILURE() << "found " << path;
        } catch (const store::StoreError& error) {
            EXPECT_EQ(error.code(), kNotFound) << path;
        }
    }
}

TEST(Folders, DefaultMessageClassComesFromTheContainerClass) {
    // A leading "IPF" becomes "IPM" and the rest is kept, so "IPF.Appointment" gives
    // "IPM.Appointment". An empty class counts as a mail folder, and one that does not start with
    // "IPF" comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "IPM.Note"},
        {"IPF.Note", "IPM.Note"},
        {"IPF.Appointment", "IPM.Appointment"},
        {"IPF.Note.OutlookHomepage", "IPM.Note.OutlookHomepage"},
        {"IPF", "IPM"},
        {"Custom.Class", "Custom.Class"},
    };
    for (const auto& [container, expected] : cases)
        EXPECT_EQ(store::MessageClassOfContainer(container), expected) << container;
}

TEST(FoldCase, FoldsSimpleLettersOfCommonScriptsAndLeavesTheRest) {
    EXPECT_TRUE(store::EqualIgnoringCase("Posteingang", "POSTEINGANG"));
    EXPECT_TRUE(store::EqualIgnoringCase("Gelöschte Elemente", "GELÖSCHTE ELEMENTE"));
    EXPECT_TRUE(store::EqualIgnoringCase("Входящие", "ВХОДЯЩИЕ"));
    // The accented letter is lower case on both sides, so this line checks the folding of the
    // other letters only.
    EXPECT_TRUE(store::EqualIgnoringCase("Σχέδια", "ΣΧέΔΙΑ"));
    EXPECT_TRUE(store::EqualIgnoringCase("Łódź", "ŁÓDŹ"));
    EXPECT_FALSE(store::EqualIgnoringCase("Inbox", "Inbox2"));
    EXPECT_FALSE(store::EqualIgnoringCase("straße", "STRASSE"));  // no one-to-many folding
    EXPECT_EQ(store::FoldCase("A\xC3"), "a\xC3");                 // a cut sequence stays as it is
    // A byte that cannot start a UTF-8 sequence is kept, and folding goes on after it: C3 84 (Ä)
    // becomes C3 A4 (ä).
    EXPECT_EQ(store::FoldCase("\xFF\xC3\x84"), "\xFF\xC3\xA4");
}

// The block that holds a node's data, found through the engine, so a test can damage it.
std::uint64_t DataBlockOffset(const std::string& path, pst::ndb::Nid nid) {
    const auto store = pst::messaging::MessageStore::open(path);
    const auto& db = store.database();
    // The node gives the id of its data block, and the block's entry gives its position in the
    // file. The store is local to this function, so it is gone before a test writes to the copy.
    const auto entry = db->findBlock(db->node(nid).dataBid());
    EXPECT_TRUE(entry.has_value());
    return entry ? entry->offset : 0;
}

// Flips one byte, so that whatever is stored there fails its check.
void FlipByte(DamagedCopy& copy, std::uint64_t offset) {
    auto byte = copy.readAt(offset, 1);
    // XOR with a non-zero mask changes the byte whatever it held (0x00 becomes 0x5A), while a
    // fixed value might equal what was there. A second flip at the same offset would undo the
    // first.
    byte[0] ^= 0x5A;
    copy.writeAt(offset, byte);
}

// Looks only at the direct children of the top folder and compares the name exactly, case
// included. If none matches, the test is marked failed and 0 is returned.
pst::ndb::Nid SubfolderNid(const std::string& path, const std::string& name) {
    const auto store = pst::messaging::MessageStore::open(path);
    for (auto nid : store.ipmSubtree().subfolderIds())
        if (store.folder(nid).displayName() == name) return nid;
    ADD_FAILURE() << "no folder " << name;
    return 0;
}

TEST(Damage, ADamagedFolderFailsAloneAndItsSiblingsStayReadable) {
    DamagedCopy copy("aspose-source.pst");
    const std::string path = copy.path().string();
    // The offset has to be found while the copy is still whole, since the lookup reads it through
    // the engine. The byte hit lies 20 bytes past the start of the folder's own data block, and
    // the session opens only after the damage is done.
    FlipByte(copy, DataBlockOffset(path, SubfolderNid(path, "Sent Items")) + 20);

    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const auto subfolders = session->StoreList()->MainStore()->TopFolder()->SubFolders();
    std::vector<std::string> readable;
    int failed = 0;
    // Count() still includes the damaged folder, so the loop reaches it and its error comes from
    // reading that one position.
    for (std::uint32_t i = 1; i <= subfolders->Count(); ++i) {
        try {
            readable.push_back(subfolders->At(i)->FolderName());
        } catch (const store::StoreError& error) {
            EXPECT_EQ(error.code(), kCorrupt);
            ++failed;
        }
    }
    EXPECT_EQ(failed, 1);
    // With the one failure this makes 12 subfolders, so none is dropped silently.
    EXPECT_EQ(readable.size(), 11u);
    EXPECT_EQ(std::count(readable.begin(), readable.end(), "Sent Items"), 0);
    EXPECT_TRUE(subfolders->At(std::string("Junk E-mail")));  // found past the damaged sibling
    EXPECT_EQ(session->FindFolderByPath("\\\\Outlook\\Inbox")->FolderItems()->Count(), 8u);
}

TEST(Damage, ADamagedItemFailsAloneAndTheRestOfItsFolderStaysReadable) {
    DamagedCopy copy("aspose-source.pst");
    const std::string path = copy.path().string();
    const auto inboxNid = SubfolderNid(path, "Inbox");
    const auto messages = pst::messaging::MessageStore::open(path).folder(inboxNid).messageIds();
    // Guards the index below. messages[3] counts from 0 and is the item the contract calls At(4),
    // which holds because both list the folder in the same order.
    ASSERT_EQ(messages.size(), 8u);
    FlipByte(copy, DataBlockOffset(path, messages[3]) + 20);

    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const auto items = session->FindFolderByPath("\\\\Outlook\\Inbox")->FolderItems();
    ASSERT_EQ(items->Count(), 8u);
    for (std::uint32_t i = 1; i <= items->Count(); ++i) {
        if (i == 4) {
            EXPECT_THROW(items->At(i), store::StoreError);
        } else {
            EXPECT_FALSE(items->At(i)->ItemSubject().empty()) << i;
        }
    }
}

TEST(Items, AMissingDateFailsAndTheFallbackDateFallsBackToTheCreationTime) {
    // The free/busy message (outside the visible tree) was never delivered nor submitted.
    const auto store = pst::messaging::MessageStore::open(test_support::SamplePath("aspose-source.pst"));
    std::optional<pst::ndb::Nid> freebusy;
    // Starts at the root folder, because the visible tree does not contain this folder. at(0)
    // throws if the folder has no message, which fails the test instead of reading past the end.
    for (auto nid : store.folder(pst::ndb::kNidRootFolder).subfolderIds())
        if (store.folder(nid).displayName() == "Freebusy Data")
            freebusy = store.folder(nid).messageIds().at(0);
    ASSERT_TRUE(freebusy);
    const auto message = store.message(*freebusy);
    // A precondition of the last check: with a submit time present, the fallback would not have to
    // reach the creation time.
    ASSERT_FALSE(message.integer(pst::messaging::tag::kClientSubmitTime));
    const store::PstItem item(message);
    try {
        // A missing date is reported as not found, never as a zero that could pass for a real
        // time.
        item.ItemPrimaryDate();
        ADD_FAILURE() << "a missing delivery time was read";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.code(), kNotFound);
    }
    EXPECT_EQ(item.ItemFallbackDate(), message.integer(pst::messaging::tag::kCreationTime).value());
}

}  // namespace
