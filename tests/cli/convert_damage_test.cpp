// quoravel convert of damaged sources and onto a failing disk: no abort, no damaged copy
// reported as sound. An item that cannot be copied fails alone and is counted as an item; a
// folder whose items cannot be read is named with the items it says it holds; what the whole
// copy relies on (the source's name-to-id map, the new file's disk) stops the run with one line
// and removes the unfinished file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "cli_helpers.h"
#include "pst/ltp/property_context.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/property_tags.h"
#include "pst/ndb/node_database.h"
#include "pst/util/little_endian.h"
#include "support/damaged_copy.h"
#include "support/file_size_limit.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

namespace {

using cli_test::RunCli;
using pst::ndb::Nid;
using test_support::DamagedCopy;
using test_support::SamplePath;

std::size_t ErrorLines(const std::string& err) {
    std::size_t lines = 0;
    for (std::size_t at = err.find("quoravel: "); at != std::string::npos; at = err.find("quoravel: ", at + 1)) ++lines;
    return lines;
}

// The PC record of a property of node 0x61 (id, type, then the HNID of its value) made to name a
// subnode the node does not have.
void NameMapValueInMissingSubnode(DamagedCopy& copy) {
    const auto db = pst::ndb::NodeDatabase::open(copy.path());
    const auto node = db->node(pst::ndb::kNidNameToIdMap);
    const std::vector<std::uint8_t> record{0x03, 0x00, 0x02, 0x01};  // PidTagNameidStreamEntry, binary
    copy.editBlock(node.dataBlockIds().front(), [&](std::vector<std::uint8_t>& data) {
        const auto at = std::search(data.begin(), data.end(), record.begin(), record.end());
        ASSERT_NE(at, data.end());
        pst::util::putU32(data, static_cast<std::size_t>(at - data.begin()) + 4, 0x7FFFFFFF);
    });
}

// The first attachment of any message: the first bytes of its heap overwritten.
void AttachmentHeapOverwritten(DamagedCopy& copy) {
    const auto db = pst::ndb::NodeDatabase::open(copy.path());
    std::optional<pst::ndb::Bid> block;
    db->forEachNode([&](Nid nid, Nid) {
        if (block || pst::ndb::nidType(nid) != pst::ndb::NidType::NormalMessage) return;
        for (const auto& sub : db->node(nid).subnodes())
            if (!block && pst::ndb::nidType(sub.nid()) == pst::ndb::NidType::Attachment) block = sub.dataBlockIds().front();
    });
    ASSERT_TRUE(block);
    copy.editBlock(*block, [](std::vector<std::uint8_t>& data) { std::fill_n(data.begin(), 4, 0xFF); });
}

// A byte of the Inbox's contents table flipped: its block fails its CRC.
void InboxContentsTableFailsItsCrc(DamagedCopy& copy) {
    const auto store = pst::messaging::MessageStore::open(copy.path());
    std::optional<Nid> inbox;
    for (const Nid nid : store.ipmSubtree().subfolderIds())
        if (store.folder(nid).displayName() == "Inbox") inbox = nid;
    ASSERT_TRUE(inbox);
    const auto db = pst::ndb::NodeDatabase::open(copy.path());
    const Nid table = pst::ndb::makeNid(pst::ndb::NidType::ContentsTable, pst::ndb::nidIndex(*inbox));
    const auto entry = *db->findBlock(db->node(table).dataBlockIds().front());
    copy.writeAt(entry.offset + 8, {static_cast<std::uint8_t>(copy.readAt(entry.offset + 8, 1)[0] ^ 0x21)});
}

struct DamagedSource {
    const char* name;
    std::function<void(DamagedCopy&)> damage;
    const char* format;
    const char* summary;  // the last line on standard error, or null when the run stops
    const char* error;    // words of the one error line
};

const DamagedSource kDamagedSources[] = {
    {"NameMapUnreadable", NameMapValueInMissingSubnode, "unicode", nullptr, "the heap of node 0x61 names subnode"},
    {"NameMapUnreadableToAnsi", NameMapValueInMissingSubnode, "ansi", nullptr, "the heap of node 0x61 names subnode"},
    {"AttachmentHeapOverwritten", AttachmentHeapOverwritten, "unicode",
     "Copied 15 items in 13 folders; 1 item could not be copied\n", "heap"},
    {"AttachmentHeapOverwrittenToAnsi", AttachmentHeapOverwritten, "ansi",
     "Copied 15 items in 13 folders; 1 item could not be copied\n", "heap"},
    {"ContentsTableFailsItsCrc", InboxContentsTableFailsItsCrc, "unicode",
     "Copied 8 items in 13 folders; 8 items could not be copied; 1 folder could not be read: \\\\Outlook\\Inbox (8 items)\n",
     "fails its CRC"},
};

class ConvertDamagedSource : public testing::TestWithParam<DamagedSource> {};

TEST_P(ConvertDamagedSource, FailsWhatItMustAndWritesOnlySoundFiles) {
    DamagedCopy copy("aspose-source.pst");
    GetParam().damage(copy);
    const auto target = copy.path().parent_path() / "copy.pst";
    const auto outcome = RunCli({"convert", copy.path().string(), target.string(), "--format", GetParam().format});
    EXPECT_EQ(outcome.code, 1) << outcome.err;
    EXPECT_EQ(ErrorLines(outcome.err), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().error), std::string::npos) << outcome.err;
    if (!GetParam().summary) {
        EXPECT_FALSE(std::filesystem::exists(target));
        return;
    }
    const std::string summary = GetParam().summary;
    ASSERT_GE(outcome.err.size(), summary.size());
    EXPECT_EQ(outcome.err.substr(outcome.err.size() - summary.size()), summary) << outcome.err;
    const auto check = RunCli({"check", target.string()});
    EXPECT_EQ(check.code, 0) << check.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertDamagedSource, testing::ValuesIn(kDamagedSources),
                         [](const testing::TestParamInfo<DamagedSource>& test) { return std::string(test.param.name); });

// A full disk (here the file size limit, which fails a write as a full disk does) fails every
// write after it: the convert stops at the first, with one line, and removes what it wrote.
TEST(ConvertOntoAFailingDisk, StopsAtTheFirstWriteErrorAndRemovesTheTarget) {
    const test_support::ScratchFolder folder;
    const auto target = folder.file("copy.pst");
    std::optional<test_support::FileSizeLimit> limit(64 << 10);
    const auto outcome = RunCli({"convert", SamplePath("aspose-source.pst"), target});
    limit.reset();
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(ErrorLines(outcome.err), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("File too large"), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The new store's temporary files go where TMPDIR says: one that names no folder is refused
// there, instead of filling /tmp behind the user's back.
TEST(ConvertTemporaryFiles, GoWhereTmpdirSays) {
    const test_support::ScratchFolder folder;
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    const auto missing = folder.file("no-such-folder");
    ::setenv("TMPDIR", missing.c_str(), 1);
    const auto refused = RunCli({"convert", SamplePath("pstsdk-sample1.pst"), folder.file("refused.pst")});
    ::setenv("TMPDIR", folder.path().c_str(), 1);
    const auto converted = RunCli({"convert", SamplePath("pstsdk-sample1.pst"), folder.file("converted.pst")});
    if (saved) ::setenv("TMPDIR", previous.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("could not be created in " + missing), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(folder.file("refused.pst")));
    EXPECT_EQ(converted.code, 0) << converted.err;
}

}  // namespace
