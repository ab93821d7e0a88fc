// Values the samples are known to hold (an independent reader, libpff, reads the same).

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/node_database.h"
#include "support/samples.h"

namespace pst::ltp {
namespace {

using test_support::SamplePath;

constexpr PropId kDisplayName = 0x3001;
constexpr PropId kPstPassword = 0x67FF;

// The database handle is a temporary that is gone when this returns, so callers rely on the
// context keeping alive what it reads from.
PropertyContext storeOf(const std::string& sample) {
    return PropertyContext(ndb::NodeDatabase::open(SamplePath(sample))->node(ndb::kNidMessageStore));
}

TEST(KnownValues, StoreDisplayNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"aspose-source.pst", "Outlook"},
        {"pstsdk-test_ansi.pst", "Personal Folders"},  // an 8-bit string in an ANSI store
        {"pstsdk-sample1.pst", "sample1"},
        {"outlookpstrs-Empty.pst", "Empty"},
    };
    for (const auto& [sample, name] : cases) {
        const auto value = storeOf(sample).get(kDisplayName);
        ASSERT_TRUE(value) << sample;
        EXPECT_EQ(value->asString(), name) << sample;
    }
    EXPECT_EQ(storeOf("pstsdk-test_ansi.pst").typeOf(kDisplayName), kPtString8);
}

TEST(KnownValues, PasswordCheckValuesAreTheCrcOfThePassword) {
    auto crcOf = [](std::string_view text) {
        // The CRC covers the characters alone, without a terminating zero: four bytes for "test".
        return ndb::crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    };
    EXPECT_EQ(static_cast<std::uint32_t>(storeOf("pstsdk-test_ansi.pst").get(kPstPassword)->asInt32()), crcOf("test"));
    EXPECT_EQ(static_cast<std::uint32_t>(storeOf("pstsdk-test_unicode.pst").get(kPstPassword)->asInt32()), crcOf("test"));
    EXPECT_EQ(static_cast<std::uint32_t>(storeOf("aspose-passwordprotectedPST.pst").get(kPstPassword)->asInt32()),
              crcOf("Password1"));
    // The property is a signed 32-bit integer. This value has its top bit set and reads as
    // -434195185, so the cast is needed to compare it as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(storeOf("javalibpst-passworded.pst").get(kPstPassword)->asInt32()), 0xE61EB50Fu);
    // A store without a password may lack the property or hold 0; presence is tested first so that
    // an absent value is not dereferenced.
    EXPECT_FALSE(storeOf("aspose-source.pst").get(kPstPassword) && storeOf("aspose-source.pst").get(kPstPassword)->asInt32() != 0);
}

// A message whose twelve attachments are large enough to sit in subnodes read through data trees.
TEST(KnownValues, AttachmentsReadThroughSubnodesAndDataTrees) {
    const auto db = ndb::NodeDatabase::open(SamplePath("aspose-source.pst"));
    // 2097412 is 0x200104, whose low five bits (0x04) are the NID type of a normal message.
    const ndb::Node message = db->node(2097412);
    // PidTagSubject, behind the two-character marker of a subject without prefix
    EXPECT_EQ(PropertyContext(message).get(0x0037)->asString(), "\x01\x01HTML body");

    const TableContext attachments(*message.subnode(0x671));  // the attachment table's fixed NID
    ASSERT_EQ(attachments.rowCount(), 12u);
    // Listed in table row order, since the loop compares by row number.
    const std::vector<std::size_t> sizes = {90089, 7352, 5675, 10385, 5473, 13901, 6588, 7352, 20959, 2560, 3878, 2275};
    std::size_t multiBlock = 0;
    for (std::size_t row = 0; row < attachments.rowCount(); ++row) {
        // A row id in the attachment table is the NID of that attachment's subnode in the message.
        const auto attachment = message.subnode(attachments.rowId(row));
        ASSERT_TRUE(attachment);
        const PropertyContext pc(*attachment);
        EXPECT_EQ(pc.get(0x3701)->bytes.size(), sizes[row]);  // PidTagAttachDataBinary
        // Row 0 gives image001.png, row 8 image009.png, row 9 image010.gif and row 11
        // image012.gif.
        EXPECT_EQ(pc.get(0x3707)->asString(), "image0" + std::string(row < 9 ? "0" : "") + std::to_string(row + 1) +
                                                  (row == 9 || row == 11 ? ".gif" : ".png"));
        // Counts value subnodes that span several blocks. A Unicode block holds at most 8176
        // bytes, so the 90089-byte attachment needs a data tree; without such a case the test
        // would not cover one.
        for (ndb::Nid sub : attachment->subnodeIds()) multiBlock += attachment->subnode(sub)->blockCount() > 1;
    }
    EXPECT_GT(multiBlock, 0u);
}

class TablesOfEverySample : public ::testing::TestWithParam<std::string> {};

// Each folder's hierarchy and contents tables list exactly the folders (search folders too) and
// the messages the NBT gives that folder as children.
TEST_P(TablesOfEverySample, AgreeWithTheNodeBTree) {
    const auto db = ndb::NodeDatabase::open(SamplePath(GetParam()));
    std::map<ndb::Nid, std::set<ndb::Nid>> folders, messages;
    db->forEachNode([&](ndb::Nid nid, ndb::Nid parent) {
        const auto type = ndb::nidType(nid);
        // The root folder is its own parent in the NBT but is not a row of its own hierarchy
        // table.
        if ((type == ndb::NidType::NormalFolder || type == ndb::NidType::SearchFolder) && nid != parent) {
            folders[parent].insert(nid);
        }
        if (ndb::nidType(nid) == ndb::NidType::NormalMessage) messages[parent].insert(nid);
    });
    std::size_t tables = 0;
    // A second pass, because a folder's children may come after it in the walk and the expected
    // sets must be complete first.
    db->forEachNode([&](ndb::Nid nid, ndb::Nid) {
        if (ndb::nidType(nid) != ndb::NidType::NormalFolder) return;
        // Indexing the maps creates an empty set for a folder without children, so its table is
        // then expected to have no rows.
        for (auto [type, expected] : {std::pair{ndb::NidType::HierarchyTable, &folders[nid]},
                                      std::pair{ndb::NidType::ContentsTable, &messages[nid]}}) {
            // A folder's tables share its NID index and differ only in type: folder 0x122 has
            // index 9, which gives hierarchy table 0x12D.
            const TableContext table(db->node(ndb::makeNid(type, ndb::nidIndex(nid))));
            std::set<ndb::Nid> rows;
            for (std::size_t row = 0; row < table.rowCount(); ++row) rows.insert(table.rowId(row));
            EXPECT_EQ(rows, *expected) << std::hex << nid;
            ++tables;
        }
    });
    EXPECT_GT(tables, 0u);
}

INSTANTIATE_TEST_SUITE_P(Samples, TablesOfEverySample, ::testing::ValuesIn(test_support::ReadableSamples()),
                         [](const auto& p) { return test_support::SampleTestName(p.param); });

}  // namespace
}  // namespace pst::ltp
