// Writing through the contract: a new store's folders (add, find, delete, refusals) and whole
// item copies, read back with the engine's own reader after the session closes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include "pst/check/file_check.h"
#include "pst/error.h"
#include "pst/ltp/table_context.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/password_check.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/store_writer.h"
#include "store/contract.h"
#include "store/store_error.h"
#include "support/open_sample.h"
#include "support/scratch_folder.h"

namespace pst::ltp {
// Values compare as stored: type and bytes.
inline bool operator==(const PropertyValue& a, const PropertyValue& b) {
    return a.type == b.type && a.bytes == b.bytes;
}
}  // namespace pst::ltp

namespace {

using pst::ltp::PropId;
using pst::ltp::PropertyValue;
using pst::messaging::Message;
using pst::messaging::MessageStore;
namespace tag = pst::messaging::tag;

constexpr std::uint32_t kPasswordNeededOrWrong = 0x8004011D;

class NewStore : public testing::Test {
protected:
    std::unique_ptr<store::Session> Create(int format, const std::optional<std::string>& password = std::nullopt,
                                           const std::optional<int>& encryption = std::nullopt) {
        auto session = store::CreateSession();
        session->OpenPstFile(path_.string(), format, "New store", password, encryption);
        return session;
    }

    test_support::ScratchFolder scratch_;
    std::filesystem::path path_ = scratch_.file("new.pst");
};

TEST_F(NewStore, HoldsTheMinimalStoreWithItsNamePasswordAndEncryption) {
    struct Want {
        int format;
        std::optional<std::string> password;
        std::optional<int> encryption;
        std::uint8_t crypt;
    };
    for (const Want& want : {Want{store::kCreateUnicode, std::nullopt, store::kEncryptNone, 0},
                             Want{store::kCreateAnsi, "Password1", std::nullopt, 1},
                             Want{store::kCreateUnicode, "x", store::kEncryptBest, 2}}) {
        std::filesystem::remove(path_);
        auto session = Create(want.format, want.password, want.encryption);
        const auto top = session->StoreList()->MainStore()->TopFolder();
        EXPECT_EQ(top->FolderPath(), "\\\\New store");
        EXPECT_EQ(session->StoreList()->MainStore()->StoreKindCode(),
                  want.format == store::kCreateUnicode ? store::kStoreUnicode : store::kStoreAnsi);
        session->CloseSession();

        const auto written = MessageStore::open(path_);
        EXPECT_EQ(written.displayName(), "New store");
        EXPECT_EQ(written.unicode(), want.format == store::kCreateUnicode);
        EXPECT_EQ(written.database()->cryptMethod(), want.crypt);
        EXPECT_EQ(written.passwordCheck(),
                  want.password ? pst::messaging::passwordCheckValue(*want.password) : 0u);
        EXPECT_EQ(written.ipmSubtree().displayName(), "Top of Personal Folders");
        ASSERT_EQ(written.ipmSubtree().subfolderIds().size(), 1u);
        EXPECT_EQ(written.folder(written.ipmSubtree().subfolderIds()[0]).displayName(), "Deleted Items");
        const auto root = written.folder(pst::ndb::kNidRootFolder);
        EXPECT_EQ(root.subfolderIds().size(), 2u);  // top folder and search root
        EXPECT_TRUE(written.database()->findNode(pst::ndb::kNidNameToIdMap));
        for (pst::ndb::Nid templateNid : {0x60Du, 0x60Eu, 0x60Fu, 0x610u, 0x671u, 0x692u})
            EXPECT_NO_THROW(pst::ltp::TableContext(written.database()->node(templateNid)));

        // The password opens it through the contract; a wrong one does not.
        if (want.password) {
            auto reader = store::CreateSession();
            try {
                reader->OpenPstFile(path_.string(), store::kOpenExisting, std::nullopt, "wrong", std::nullopt);
                ADD_FAILURE() << "a wrong password opened the new store";
            } catch (const store::StoreError& error) {
                EXPECT_EQ(error.code(), kPasswordNeededOrWrong);
            }
            EXPECT_NO_THROW(reader->OpenPstFile(path_.string(), store::kOpenExisting, std::nullopt,
                                                want.password, std::nullopt));
        }
    }
}

TEST_F(NewStore, CreatingRefusesAnExistingFileAndUnknownCodes) {
    { std::ofstream(path_) << "keep me"; }
    EXPECT_THROW(Create(store::kCreateUnicode), store::StoreError);
    const auto bytes = test_support::ReadBytes(path_.string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep me");
    std::filesystem::remove(path_);
    EXPECT_THROW(Create(store::kCreateUnicode, std::nullopt, 3), store::StoreError);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

// A new store lives under a partial name of its own until it is closed whole, so a file under
// its name is always a finished store; one that carries a password is the owner's alone; a name
// someone planted (a link above all) is refused and left alone.
TEST_F(NewStore, TakesItsNameOnlyOnceClosedWhole) {
    namespace fs = std::filesystem;
    const auto partials = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
            const auto name = entry.path().filename().string();
            if (name.rfind(path_.filename().string() + ".", 0) == 0 && name.ends_with(".partial")) ++count;
        }
        return count;
    };
    const mode_t previousMask = ::umask(022);
    {
        auto session = Create(store::kCreateUnicode, "secret");
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(partials(), 1);
        session->CloseSession();
    }
    EXPECT_EQ(partials(), 0);
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(path_);
    Create(store::kCreateUnicode)->CloseSession();
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    fs::remove(path_);
    ::umask(previousMask);

    { const auto unfinished = Create(store::kCreateUnicode); }
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(partials(), 0);

    const fs::path target = path_.string() + ".target";
    fs::create_symlink(target, path_);
    EXPECT_THROW(Create(store::kCreateUnicode), store::StoreError);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(partials(), 0);
}

TEST_F(NewStore, FoldersAreAddedFoundAndDeletedWithTheirTables) {
    auto session = Create(store::kCreateUnicode);
    const auto top = session->StoreList()->MainStore()->TopFolder();
    const auto inbox = top->SubFolders()->AddFolder("Inbox", std::nullopt);
    EXPECT_EQ(inbox->FolderPath(), "\\\\New store\\Inbox");
    EXPECT_EQ(inbox->DefaultMessageClass(), "IPM.Note");
    const auto calendar = top->SubFolders()->AddFolder("Calendar", "IPF.Appointment");
    EXPECT_EQ(calendar->DefaultMessageClass(), "IPM.Appointment");
    const auto doomed = inbox->SubFolders()->AddFolder("Old", std::nullopt);
    doomed->SubFolders()->AddFolder("Older", std::nullopt);
    doomed->FolderItems()->NewItem(std::nullopt)->SaveItem();

    // Names are compared without case among siblings only.
    EXPECT_THROW(top->SubFolders()->AddFolder("INBOX", std::nullopt), store::StoreError);
    EXPECT_THROW(top->SubFolders()->AddFolder("deleted items", std::nullopt), store::StoreError);
    EXPECT_NO_THROW(calendar->SubFolders()->AddFolder("Inbox", std::nullopt));
    ASSERT_TRUE(top->SubFolders()->At("inBOX"));
    EXPECT_EQ(top->SubFolders()->At("inBOX")->FolderName(), "Inbox");
    EXPECT_EQ(session->FindFolderByPath("\\\\New store\\Inbox\\Old\\Older")->FolderName(), "Older");

    // The folders every store keeps are refused; anything else goes with its contents.
    EXPECT_THROW(top->DeleteFolder(), store::StoreError);
    EXPECT_THROW(top->SubFolders()->At("Deleted Items")->DeleteFolder(), store::StoreError);
    doomed->DeleteFolder();
    EXPECT_FALSE(inbox->SubFolders()->At("Old"));
    EXPECT_EQ(inbox->SubFolders()->Count(), 0u);
    EXPECT_THROW(doomed->FolderItems()->Count(), store::StoreError);
    inbox->FolderItems()->NewItem(std::nullopt)->SaveItem();
    session->CloseSession();
    EXPECT_THROW(top->SubFolders()->Count(), store::StoreError);  // the store is written and closed

    const auto report = pst::check::checkFile(path_);
    // Sound; the blocks of the deleted folder's item stay behind as unused space (warnings).
    EXPECT_TRUE(report.sound());
    EXPECT_EQ(report.warnings, 3u);
    const auto written = MessageStore::open(path_);
    const auto db = written.database();
    std::map<std::string, pst::ndb::Nid> byName;
    for (const auto nid : written.ipmSubtree().subfolderIds()) byName[written.folder(nid).displayName()] = nid;
    ASSERT_EQ(byName.size(), 3u);  // Deleted Items, Inbox, Calendar
    const auto writtenInbox = written.folder(byName.at("Inbox"));
    EXPECT_EQ(writtenInbox.contentCount(), 1);
    EXPECT_EQ(writtenInbox.messageIds().size(), 1u);
    EXPECT_TRUE(writtenInbox.subfolderIds().empty());
    EXPECT_EQ(written.folder(byName.at("Calendar")).containerClass(), "IPF.Appointment");
    EXPECT_TRUE(written.folder(byName.at("Calendar")).properties().get(tag::kSubfolders)->asBool());
    // The parent's hierarchy table row says the same as the folder.
    const pst::ltp::TableContext hierarchy(db->node(pst::ndb::makeNid(
        pst::ndb::NidType::HierarchyTable, pst::ndb::nidIndex(written.ipmSubtreeNid()))));
    const auto row = hierarchy.findRow(byName.at("Inbox"));
    ASSERT_TRUE(row);
    EXPECT_EQ(hierarchy.cell(*row, tag::kContentCount)->asInt32(), 1);
    EXPECT_FALSE(hierarchy.cell(*row, tag::kSubfolders)->asBool());
    // Nothing of the deleted folder is left in the node tree.
    std::size_t folders = 0;
    db->forEachNode([&](pst::ndb::Nid nid, pst::ndb::Nid) {
        folders += pst::ndb::nidType(nid) == pst::ndb::NidType::NormalFolder;
    });
    EXPECT_EQ(folders, 7u);  // root, top, search root, Deleted Items, Inbox, Calendar, Calendar\Inbox
}

TEST(StoreWriter, RefusesToDeleteTheRootAndSearchRoot) {
    const test_support::ScratchFolder scratch;
    const std::string path = scratch.file("kept.pst");
    pst::messaging::StoreWriter writer(path, {});
    for (pst::ndb::Nid kept : {pst::ndb::kNidRootFolder, pst::messaging::StoreWriter::kSearchRoot})
        EXPECT_THROW(writer.deleteFolder(kept), pst::Error);
    writer.discard();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A subject may start with a prefix marker: U+0001 and one character, whatever it is. An item
// shows its subject without them in the file it comes from, as a new item and once saved.
TEST_F(NewStore, AnItemShowsTheSameSubjectBeforeAndAfterItIsCopied) {
    const std::vector<std::pair<std::string, std::string>> subjects = {
        {"\x01\x04RE: Report", "RE: Report"},
        {"\x01\u00E9Report", "Report"},
        {"\x01\u20ACReport", "Report"},
        {"Plain", "Plain"},
    };
    const auto source = std::filesystem::path(path_.string() + ".source.pst");
    std::filesystem::remove(source);
    {
        pst::messaging::StoreWriter writer(source, {});
        for (const auto& [stored, shown] : subjects) {
            pst::messaging::MessageContent message;
            message.properties[tag::kSubject] = pst::ltp::unicodeValue(stored);
            writer.addMessage(pst::messaging::StoreWriter::kTopFolder, message);
        }
        writer.close();
    }
    auto reader = store::CreateSession();
    reader->OpenPstFile(source.string(), store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const auto items = reader->StoreList()->MainStore()->TopFolder()->FolderItems();
    auto session = Create(store::kCreateUnicode);
    const auto copies = session->StoreList()->MainStore()->TopFolder()->FolderItems();
    ASSERT_EQ(items->Count(), subjects.size());
    for (std::uint32_t i = 1; i <= items->Count(); ++i) {
        const auto& shown = subjects[i - 1].second;
        EXPECT_EQ(items->At(i)->ItemSubject(), shown);
        const auto copy = copies->NewItem(std::nullopt);
        items->At(i)->CopyItemTo(*copy);
        EXPECT_EQ(copy->ItemSubject(), shown);
        copy->SaveItem();
        EXPECT_EQ(copies->At(i)->ItemSubject(), shown);
    }
    session->CloseSession();
    std::filesystem::remove(source);
}

// An item that does not give its size shows the bytes it takes, before and after it is copied,
// so that a size split can count it instead of failing on it.
TEST_F(NewStore, AnItemWithoutAStoredSizeShowsTheBytesItTakes) {
    const auto source = std::filesystem::path(path_.string() + ".unsized.pst");
    std::filesystem::remove(source);
    {
        pst::messaging::StoreWriter writer(source, {});
        pst::messaging::MessageContent message;
        message.properties[tag::kSubject] = pst::ltp::unicodeValue(std::string(3000, 'x'));
        writer.addMessage(pst::messaging::StoreWriter::kTopFolder, message);
        writer.close();
    }
    auto reader = store::CreateSession();
    reader->OpenPstFile(source.string(), store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const auto item = reader->StoreList()->MainStore()->TopFolder()->FolderItems()->At(1);
    EXPECT_GE(item->ItemSize(), 6000);  // the subject alone is 6000 bytes of UTF-16
    auto session = Create(store::kCreateUnicode);
    const auto copy = session->StoreList()->MainStore()->TopFolder()->FolderItems()->NewItem(std::nullopt);
    item->CopyItemTo(*copy);
    EXPECT_GE(copy->ItemSize(), 6000);
    session->CloseSession();
    reader->CloseSession();
    std::filesystem::remove(source);
}

// Named properties by name (in id order for a name listed twice), the others by id.
std::map<std::string, std::vector<PropertyValue>> PropertiesByName(const pst::ltp::PropertyContext& pc,
                                                                   const pst::messaging::NameToIdMap& names) {
    std::map<std::string, std::vector<PropertyValue>> out;
    for (const PropId id : pc.propertyIds()) {
        auto value = *pc.get(id);
        if (value.type == pst::ltp::kPtObject) continue;
        std::string key = std::to_string(id);
        if (id >= 0x8000) {
            const auto named = names.lookup(id);
            if (!named) continue;
            key = std::string(named->guid.begin(), named->guid.end()) + (named->number ? std::to_string(*named->number) : "s" + named->name);
        }
        out[key].push_back(std::move(value));
    }
    return out;
}


void ExpectSameMessage(const Message& source, const pst::messaging::NameToIdMap& sourceNames,
                       const Message& copy, const pst::messaging::NameToIdMap& copyNames) {
    EXPECT_TRUE(PropertiesByName(source.properties(), sourceNames) == PropertiesByName(copy.properties(), copyNames))
        << source.subject();
    const auto sourceRecipients = source.recipients(), copyRecipients = copy.recipients();
    ASSERT_EQ(sourceRecipients.size(), copyRecipients.size());
    for (std::size_t r = 0; r < sourceRecipients.size(); ++r)
        for (const auto& [id, value] : sourceRecipients[r].properties)
            if (id != 0x67F2 && id != 0x67F3) {
                const auto copied = copyRecipients[r].get(id);
                EXPECT_TRUE(copied && *copied == value) << id;
            }
    const auto sourceAttachments = source.attachmentIds(), copyAttachments = copy.attachmentIds();
    ASSERT_EQ(sourceAttachments.size(), copyAttachments.size());
    for (std::size_t a = 0; a < sourceAttachments.size(); ++a) {
        const auto from = source.attachment(sourceAttachments[a]), to = copy.attachment(copyAttachments[a]);
        EXPECT_EQ(from.data(), to.data());
        EXPECT_TRUE(PropertiesByName(from.properties(), sourceNames) == PropertiesByName(to.properties(), copyNames));
        if (from.isEmbeddedMessage())
            ExpectSameMessage(from.embeddedMessage(), sourceNames, to.embeddedMessage(), copyNames);
    }
}

// Copies every item of a source folder into a new folder of the target, changing the flags of
// the first copy.
// A new store without items is the smallest PST file there is. Under a limit, a store refuses
// each item that could take its file past it and closes within it; in both formats, the size it
// gives before close bounds its file. A store that is only read gives no size.
TEST_F(NewStore, KeepsToTheSizeLimitSetOnIt) {
    const auto source = test_support::OpenSample("aspose-source.pst");
    EXPECT_FALSE(source->StoreList()->MainStore()->ClosedSizeBound());
    const auto items = source->FindFolderByPath("\\\\Outlook\\Inbox")->FolderItems();
    for (const int format : {store::kCreateUnicode, store::kCreateAnsi}) {
        SCOPED_TRACE(format);
        auto empty = Create(format);
        EXPECT_EQ(empty->StoreList()->MainStore()->ClosedSizeBound(), store::kSmallestPstFile);
        empty->CloseSession();
        EXPECT_EQ(std::filesystem::file_size(path_), store::kSmallestPstFile);
        std::filesystem::remove(path_);

        constexpr std::uint64_t kLimit = 400000;
        auto session = Create(format);
        const auto limited = session->StoreList()->MainStore();
        limited->LimitFileSize(kLimit);
        const auto copies = limited->TopFolder()->FolderItems();
        std::size_t copied = 0, refused = 0;
        for (std::uint32_t i = 1; i <= items->Count(); ++i) {
            try {
                const auto copy = copies->NewItem(std::nullopt);
                items->At(i)->CopyItemTo(*copy);
                copy->SaveItem();
                ++copied;
            } catch (const store::StoreError& error) {
                EXPECT_EQ(error.code(), store::kWouldPassSizeLimit) << error.description();
                ++refused;
            }
        }
        const auto bound = limited->ClosedSizeBound().value_or(0);
        session->CloseSession();
        EXPECT_GT(copied, 0u);
        EXPECT_GT(refused, 0u);
        EXPECT_LE(bound, kLimit);
        EXPECT_LE(std::filesystem::file_size(path_), bound);
        EXPECT_TRUE(pst::check::checkFile(path_).sound());
        EXPECT_EQ(MessageStore::open(path_).ipmSubtree().messageIds().size(), copied);
        std::filesystem::remove(path_);
    }
}

void CopyFolder(store::Session& source, const std::string& from, store::Session& target, const std::string& to) {
    const auto items = source.FindFolderByPath(from)->FolderItems();
    const auto folder = target.StoreList()->MainStore()->TopFolder()->SubFolders()->AddFolder(to, std::nullopt);
    for (std::uint32_t i = 1; i <= items->Count(); ++i) {
        const auto copy = folder->FolderItems()->NewItem(std::nullopt);
        items->At(i)->CopyItemTo(*copy);
        EXPECT_EQ(copy->ItemSubject(), items->At(i)->ItemSubject());
        if (i == 1) {
            copy->ItemFlagA(!items->At(i)->ItemFlagA());
            copy->ItemFlagB(!items->At(i)->ItemFlagB());
        } else {  // as the split does: the same flags written back
            copy->ItemFlagA(items->At(i)->ItemFlagA());
            copy->ItemFlagB(items->At(i)->ItemFlagB());
        }
        copy->SaveItem();
        EXPECT_THROW(copy->SaveItem(), store::StoreError);
    }
    EXPECT_EQ(folder->FolderItems()->Count(), items->Count());
    EXPECT_EQ(folder->FolderItems()->At(2)->ItemSubject(), items->At(2)->ItemSubject());
    EXPECT_NE(folder->FolderItems()->At(1)->ItemFlagA(), items->At(1)->ItemFlagA());
    EXPECT_NE(folder->FolderItems()->At(1)->ItemFlagB(), items->At(1)->ItemFlagB());
}

// Checks the copies CopyFolder made in the target's folder `to` against the source's folder.
void ExpectSameFolder(const std::string& sample, const pst::messaging::Folder& source,
                      const MessageStore& written, const pst::messaging::Folder& copies, bool asStored) {
    SCOPED_TRACE(sample);
    const auto sourceStore = MessageStore::open(test_support::SamplePath(sample));
    const auto sourceIds = source.messageIds(), copyIds = copies.messageIds();
    ASSERT_EQ(sourceIds.size(), copyIds.size());
    const auto sourceNames = sourceStore.nameToIdMap(), copyNames = written.nameToIdMap();
    for (std::size_t i = 1; i < sourceIds.size(); ++i) {  // the first one's flags were changed
        const auto from = sourceStore.message(sourceIds[i]), to = written.message(copyIds[i]);
        ExpectSameMessage(from, sourceNames, to, copyNames);
        // Taken as stored, the message's blocks are the source's (both encoded alike).
        const auto sameBlock = to.node().database()->readRawBlock(to.node().dataBlockIds()[0])->bytes ==
                               from.node().database()->readRawBlock(from.node().dataBlockIds()[0])->bytes;
        EXPECT_EQ(sameBlock, asStored);
    }
    const auto flags = written.message(copyIds[0]).integer(tag::kMessageFlags).value_or(0) ^
                       sourceStore.message(sourceIds[0]).integer(tag::kMessageFlags).value_or(0);
    EXPECT_EQ(flags, pst::messaging::kMessageFlagRead | pst::messaging::kMessageFlagUnsent);
}

class ItemCopies : public NewStore, public testing::WithParamInterface<int> {};

// Whole copies in both formats, from two sources whose named properties have different ids. A
// Unicode store takes the first source's messages as they are stored (it adopts that source's
// name-to-id map); the second source's messages, and every message of an ANSI store, are read
// whole and their named properties given the new store's ids. A flag change is kept either way.
TEST_P(ItemCopies, AreWholeAndKeepTheirFlagsAsSet) {
    const bool unicode = GetParam() == store::kCreateUnicode;
    auto session = Create(GetParam());
    CopyFolder(*test_support::OpenSample("aspose-source.pst"), "\\\\Outlook\\Inbox", *session, "Inbox");
    CopyFolder(*test_support::OpenSample("aspose-PersonalStorageFile.pst"), "\\\\Personal folders\\myInbox",
               *session, "Other");
    session->CloseSession();

    EXPECT_TRUE(pst::check::checkFile(path_).sound());
    const auto written = MessageStore::open(path_);
    const auto folders = written.ipmSubtree().subfolderIds();
    const auto aspose = MessageStore::open(test_support::SamplePath("aspose-source.pst"));
    const auto other = MessageStore::open(test_support::SamplePath("aspose-PersonalStorageFile.pst"));
    ExpectSameFolder("aspose-source.pst", aspose.folder(aspose.ipmSubtree().subfolderIds()[1]), written,
                     written.folder(folders[1]), unicode);
    ExpectSameFolder("aspose-PersonalStorageFile.pst", other.folder(other.ipmSubtree().subfolderIds()[1]), written,
                     written.folder(folders[2]), false);
}

INSTANTIATE_TEST_SUITE_P(Formats, ItemCopies, testing::Values(store::kCreateUnicode, store::kCreateAnsi),
                         [](const auto& format) { return format.param == store::kCreateUnicode ? "Unicode" : "Ansi"; });

}  // namespace
