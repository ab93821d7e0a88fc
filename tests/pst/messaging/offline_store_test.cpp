// Offline stores (OST): no password whatever the check value holds, the top folder found as
// "IPM_SUBTREE" of the mailbox root, the file's base name for an empty display name; in both
// layouts (the 4 KiB sample and a small hand-made one with 512-byte pages).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pst/error.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/property_tags.h"
#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"
#include "support/samples.h"
#include "support/scratch_folder.h"
#include "support/small_ost.h"

namespace pst::messaging {
namespace {

std::vector<std::string> SubfolderNames(const MessageStore& store, const Folder& folder) {
    std::vector<std::string> names;
    for (const auto nid : folder.subfolderIds()) names.push_back(store.folder(nid).displayName());
    return names;
}

TEST(OfflineStore, TheSampleWithLargePagesOpensAtItsMailboxSubtree) {
    const auto store = MessageStore::open(test_support::SamplePath("pstextractor-outlookcom-pdf.ost"));
    EXPECT_TRUE(store.offline());
    EXPECT_FALSE(store.isProtected());
    EXPECT_TRUE(store.acceptsPassword("anything"));
    const Folder top = store.ipmSubtree();
    EXPECT_EQ(top.displayName(), "IPM_SUBTREE");
    EXPECT_EQ(store.folder(top.parentNid()).displayName(), "Root - Mailbox");  // not Root - Public's
    const auto names = SubfolderNames(store, top);
    for (const char* expected : {"Inbox", "Calendar", "Contacts", "Sent Items", "Sync Issues"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_EQ(names.size(), 19u);
}

TEST(OfflineStore, TheSmallOneWithSmallPagesFollowsTheSameRules) {
    test_support::ScratchFolder scratch;
    const auto path = test_support::MakeSmallOst(scratch.file("mailbox.ost"));
    const auto store = MessageStore::open(path);
    EXPECT_TRUE(store.offline());
    EXPECT_FALSE(store.database()->largePages());
    // 0xFFFFFFFF is in the check value, yet the content type decides: no password.
    EXPECT_EQ(static_cast<std::uint32_t>(store.properties().get(tag::kPstPassword)->asInt32()), 0xFFFFFFFFu);
    EXPECT_EQ(store.passwordCheck(), 0u);
    EXPECT_TRUE(store.acceptsPassword(""));
    EXPECT_FALSE(store.properties().get(tag::kIpmSubtreeEntryId));
    EXPECT_EQ(store.displayName(), "mailbox");  // empty in the file: the base name
    const Folder top = store.ipmSubtree();
    EXPECT_EQ(top.displayName(), "IPM_SUBTREE");
    EXPECT_EQ(SubfolderNames(store, top), (std::vector<std::string>{"Inbox", "Inbox", "Sent Items"}));
}

// The same store as a PST (its content type put back) has no top folder to find by rule and
// keeps its check value as a password: the OST rules follow the content type alone.
TEST(OfflineStore, ThePstContentTypeKeepsThePstRules) {
    test_support::ScratchFolder scratch;
    const auto path = test_support::MakeSmallOst(scratch.file("mailbox.ost"));
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        std::string header(564, '\0');
        file.read(header.data(), 564);
        header[9] = 'M';  // "SM"
        std::vector<std::uint8_t> bytes(header.begin(), header.end());
        util::putU32(bytes, 4, ndb::crc32(std::span(bytes).subspan(8, 471)));
        util::putU32(bytes, 524, ndb::crc32(std::span(bytes).subspan(8, 516)));
        file.seekp(0);
        file.write(reinterpret_cast<const char*>(bytes.data()), 564);
    }
    const auto store = MessageStore::open(path);
    EXPECT_FALSE(store.offline());
    EXPECT_TRUE(store.isProtected());
    EXPECT_FALSE(store.acceptsPassword("any"));
    EXPECT_THROW(store.ipmSubtreeNid(), Error);  // no entry id: named as damaged
}

}  // namespace
}  // namespace pst::messaging
