// The LTP builders, written through the NDB writer and read back by the engine's PC and TC readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "pst/error.h"
#include "pst/ltp/heap_on_node.h"
#include "pst/ltp/pc_builder.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/ltp/tc_builder.h"
#include "pst/ndb/file_writer.h"
#include "pst/ndb/node_database.h"
#include "pst/util/little_endian.h"
#include "pst/util/text.h"
#include "support/hand_written_stores.h"
#include "support/scratch_folder.h"

namespace {

using namespace pst::ltp;
using pst::ndb::FileWriter;
using pst::ndb::NodeDatabase;
using test_support::patterned;
using test_support::ScratchFolder;

// Writes one node and opens the file again.
std::shared_ptr<NodeDatabase> writeAndOpen(const std::filesystem::path& path, bool unicode,
                                           const pst::ndb::NodeContent& content) {
    {
        FileWriter writer(path, {unicode, pst::ndb::CryptMethod::Permute, 0});
        writer.putNode(0x8004, writer.writeNode(content), 0);
        writer.close();
    }
    return NodeDatabase::open(path);
}

class LtpBuilders : public testing::TestWithParam<bool> {
protected:
    bool unicode() const { return GetParam(); }
    ScratchFolder dir;
};

// One property of every type: inline (up to 4 bytes), in the heap (8-byte, GUID, strings,
// binary, multi-valued, object), empty, and large values in subnodes of one and of several blocks.
TEST_P(LtpBuilders, PropertyContextKeepsEveryType) {
    const std::map<PropId, PropertyValue> values{
        {0x0001, {kPtInt16, {0x34, 0x12}}},
        {0x0002, {kPtInt32, {1, 2, 3, 4}}},
        {0x0003, {kPtFloat, {0, 0, 0x80, 0x3F}}},
        {0x0004, {kPtError, {0x0F, 0x01, 0x04, 0x80}}},
        {0x0005, {kPtBool, {1}}},
        {0x0006, {kPtDouble, patterned(8, 6)}},
        {0x0007, {kPtCurrency, patterned(8, 7)}},
        {0x0008, {kPtAppTime, patterned(8, 8)}},
        {0x0009, {kPtInt64, patterned(8, 9)}},
        {0x000A, {kPtSysTime, patterned(8, 10)}},
        {0x000B, {kPtGuid, patterned(16, 11)}},
        {0x000C, {kPtString8, {'a', 'n', 's', 'i'}}},
        {0x000D, {kPtUnicode, pst::util::utf8ToUtf16le("Grüße 👋")}},
        {0x000E, {kPtBinary, patterned(300, 14)}},
        {0x000F, {kPtUnicode, {}}},
        {0x0010, {static_cast<PropType>(kPtMultiValued | kPtInt32), patterned(12, 16)}},
        {0x0011, {kPtObject, patterned(8, 17)}},
        {0x0012, {kPtBinary, patterned(3581, 18)}},   // just past what the heap holds
        {0x0013, {kPtBinary, patterned(20000, 19)}},  // a subnode of three blocks
        {0x0014, {kPtBinary, patterned(3580, 20)}},   // the largest heap value
    };
    PropertyContextBuilder builder(unicode());
    for (const auto& [id, value] : values) builder.set(id, value);
    const auto db = writeAndOpen(dir.file("pc.pst"), unicode(), builder.build());

    const PropertyContext pc(db->node(0x8004));
    EXPECT_EQ(pc.propertyIds().size(), values.size());
    for (const auto& [id, expected] : values) {
        const auto value = pc.get(id);
        ASSERT_TRUE(value) << id;
        EXPECT_EQ(value->type, expected.type) << id;
        EXPECT_EQ(value->bytes, expected.bytes) << id;
    }
    EXPECT_EQ(pc.get(0x000D)->asString(), "Grüße 👋");
    EXPECT_EQ(db->node(0x8004).subnodeIds().size(), 2u);
}

// Enough properties that the BTH needs an index level and the values more than eight heap pages:
// the heap keeps to eight pages (libpff misreads larger ones), the largest values moving to
// subnodes, and every value reads back.
TEST_P(LtpBuilders, LargePropertyContextKeepsItsHeapReadable) {
    PropertyContextBuilder builder(unicode());
    constexpr PropId kCount = 1500;
    for (PropId id = 1; id <= kCount; ++id) builder.setBinary(id, patterned(100 + id % 50, id));
    const auto content = builder.build();
    EXPECT_EQ(content.blocks.size(), PropertyContextBuilder::kMaxHeapPages);
    EXPECT_FALSE(content.subnodes.empty());
    const auto db = writeAndOpen(dir.file("many.pst"), unicode(), content);

    const PropertyContext pc(db->node(0x8004));
    const auto ids = pc.propertyIds();
    ASSERT_EQ(ids.size(), kCount);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (PropId id = 1; id <= kCount; ++id) EXPECT_EQ(pc.get(id)->bytes, patterned(100 + id % 50, id)) << id;
}

// Values set as views of bytes held elsewhere and a large value taken block for block from
// another file (a Unicode one, whose blocks fit both formats), set out of id order and replaced:
// each reads back as given, in id order, and the builder refuses a small value as stored data.
TEST_P(LtpBuilders, PropertyContextTakesViewsAndStoredData) {
    const auto large = patterned(20000, 3);
    {
        FileWriter source(dir.file("source.pst"), {true, pst::ndb::CryptMethod::Permute, 0});
        source.putNode(0x8024, source.writeNodeData(large), 0, 0);
        source.putNode(0x8044, source.writeNodeData(patterned(100, 4)), 0, 0);
        source.close();
    }
    const auto sourceDb = NodeDatabase::open(dir.file("source.pst"));
    const auto viewed = patterned(500, 1);
    const std::vector<std::uint8_t> flag{1, 0, 0, 0};

    PropertyContextBuilder builder(unicode());
    builder.setStoredData(0x0030, kPtBinary, sourceDb->node(0x8024));
    builder.setView(0x0010, kPtBinary, std::span(viewed).first(10));
    builder.setView(0x0020, kPtInt32, flag);
    builder.setView(0x0010, kPtBinary, viewed);  // replaces the first
    builder.setView(0x0040, kPtUnicode, {});
    EXPECT_THROW(builder.setStoredData(0x0050, kPtBinary, sourceDb->node(0x8044)), pst::Error);
    const auto db = writeAndOpen(dir.file("views.pst"), unicode(), builder.build());

    const PropertyContext pc(db->node(0x8004));
    EXPECT_EQ(pc.propertyIds(), (std::vector<PropId>{0x0010, 0x0020, 0x0030, 0x0040}));
    EXPECT_EQ(pc.get(0x0010)->bytes, viewed);
    EXPECT_EQ(pc.get(0x0020)->asInt32(), 1);
    EXPECT_EQ(pc.get(0x0030)->bytes, large);
    EXPECT_TRUE(pc.get(0x0040)->bytes.empty());
    const auto stored = pc.stored(0x0030);
    ASSERT_TRUE(stored && stored->subnode);
    EXPECT_EQ(stored->subnode->size(), large.size());
    EXPECT_EQ(pc.stored(0x0010)->bytes.size(), viewed.size());
}

// Rows of every cell size, cells left out, variable cells in the heap and in a subnode, row ids
// in no order: small tables keep their rows in the heap, large ones in a subnode of whole rows
// (and their cells in a heap of many pages, with fill-level bitmaps from page 8 on).
TEST_P(LtpBuilders, TableContextKeepsRowsAndCells) {
    const std::vector<TableColumnSpec> columns{
        {0x3001, kPtUnicode}, {0x0E08, kPtInt32}, {0x0E06, kPtSysTime}, {0x0017, kPtInt16},
        {0x0E1B, kPtBool},    {0x0FFF, kPtBinary}, {0x0FF9, kPtGuid}};
    for (const std::size_t rows : {std::size_t{0}, std::size_t{3}, std::size_t{3000}}) {
        SCOPED_TRACE(rows);
        std::vector<std::uint32_t> ids(rows);
        for (std::size_t i = 0; i < rows; ++i) ids[i] = static_cast<std::uint32_t>(0x200024 + 32 * i);
        std::shuffle(ids.begin(), ids.end(), std::mt19937(5));

        auto cellsOf = [](std::uint32_t id) {
            std::map<PropId, PropertyValue> cells{
                {0x3001, {kPtUnicode, pst::util::utf8ToUtf16le("row " + std::to_string(id) + std::string(id % 90, '.'))}},
                {0x0E06, {kPtSysTime, patterned(8, id)}},
                {0x0017, {kPtInt16, patterned(2, id)}},
                {0x0FF9, {kPtGuid, patterned(16, id)}}};
            if (id % 3 == 0) cells[0x0E08] = {kPtInt32, patterned(4, id)};
            if (id % 5 == 0) cells[0x0E1B] = {kPtBool, {1}};
            if (id % 7 == 0) cells[0x0FFF] = {kPtBinary, patterned(id % 2 ? 5000 : 40, id)};
            return cells;
        };
        auto expectRows = [&](const std::shared_ptr<NodeDatabase>& db) {
            const TableContext tc(db->node(0x8004));
            ASSERT_EQ(tc.rowCount(), rows);
            EXPECT_EQ(tc.columns().size(), columns.size() + 2);
            for (const auto id : ids) {
                const auto row = tc.findRow(id);
                ASSERT_TRUE(row) << id;
                EXPECT_EQ(tc.rowId(*row), id);
                for (const auto& [column, expected] : cellsOf(id)) {
                    const auto cell = tc.cell(*row, column);
                    ASSERT_TRUE(cell) << id << " " << column;
                    EXPECT_EQ(cell->bytes, expected.bytes) << id << " " << column;
                }
                EXPECT_EQ(tc.cell(*row, 0x0E08).has_value(), id % 3 == 0);
                EXPECT_EQ(tc.cell(*row, 0x0FFF).has_value(), id % 7 == 0);
            }
        };
        TableContextBuilder builder(unicode(), columns);
        for (const auto id : ids) builder.addRow(id, cellsOf(id));
        const auto content = std::move(builder).build();
        if (rows == 3000) {
            EXPECT_GT(content.blocks.size(), 9u);
        }
        expectRows(writeAndOpen(dir.file("tc" + std::to_string(rows) + ".pst"), unicode(), content));

        // The same table written as its rows come: rows, heap pages (past the first fill-level
        // bitmap, on page 8) and large values go to the file before the table is finished.
        const auto path = dir.file("streamed" + std::to_string(rows) + ".pst");
        {
            FileWriter writer(path, {unicode(), pst::ndb::CryptMethod::Permute, 0});
            TableContextBuilder streamed(writer, columns);
            for (const auto id : ids) streamed.addRow(id, cellsOf(id));
            writer.putNode(0x8004, std::move(streamed).write(), 0);
            writer.close();
        }
        const auto db = NodeDatabase::open(path);
        if (rows == 3000) {
            EXPECT_EQ(db->node(0x8004).blockCount(), content.blocks.size());
        }
        expectRows(db);
    }
}

// The layout Outlook writes and some readers take for granted: a heap's first allocation (HID
// 0x20) is the header of its BTH, a table's TCINFO follows it (HID 0x40), and every block of a
// row matrix but the last is a full block, whether the table is built whole or written as its
// rows come (when the heap's later pages go to the file before the reserved ones are filled).
TEST_P(LtpBuilders, HeapsAndRowMatricesKeepOutlooksLayout) {
    constexpr Hid kFirst = 0x20, kSecond = 0x40;
    PropertyContextBuilder pcBuilder(unicode());
    for (PropId id = 1; id <= 40; ++id) pcBuilder.setBinary(id, patterned(200, id));
    const auto pcDb = writeAndOpen(dir.file("pc.pst"), unicode(), pcBuilder.build());
    const HeapOnNode pc(pcDb->node(0x8004));
    EXPECT_EQ(pc.userRoot(), kFirst);
    EXPECT_EQ(pc.get(kFirst)[0], kClientBth);

    const std::vector<TableColumnSpec> columns{{0x3001, kPtUnicode}, {0x0E08, kPtInt32}};
    auto cellsOf = [](std::uint32_t row) {
        return std::map<PropId, PropertyValue>{
            {0x3001, {kPtUnicode, pst::util::utf8ToUtf16le(std::string(100, 'a') + std::to_string(row))}},
            {0x0E08, {kPtInt32, patterned(4, row)}}};
    };
    constexpr std::uint32_t kRows = 1500;  // rows of 17 bytes: four matrix blocks
    TableContextBuilder built(unicode(), columns);
    for (std::uint32_t row = 0; row < kRows; ++row) built.addRow(0x8024 + 32 * row, cellsOf(row));
    writeAndOpen(dir.file("built.pst"), unicode(), std::move(built).build());
    {
        FileWriter writer(dir.file("streamed.pst"), {unicode(), pst::ndb::CryptMethod::Permute, 0});
        TableContextBuilder streamed(writer, columns);
        for (std::uint32_t row = 0; row < kRows; ++row) streamed.addRow(0x8024 + 32 * row, cellsOf(row));
        writer.putNode(0x8004, std::move(streamed).write(), 0);
        writer.close();
    }
    for (const char* file : {"built.pst", "streamed.pst"}) {
        SCOPED_TRACE(file);
        const auto db = NodeDatabase::open(dir.file(file));
        const HeapOnNode tc(db->node(0x8004));
        EXPECT_GT(db->node(0x8004).blockCount(), 2u);
        EXPECT_EQ(tc.get(kFirst)[0], kClientBth);
        EXPECT_EQ(tc.userRoot(), kSecond);
        const auto info = tc.get(kSecond);
        EXPECT_EQ(info[0], kClientTc);
        EXPECT_EQ(pst::util::le32(info.data() + 10), kFirst);  // hidRowIndex
        const auto matrix = tc.subnodeOf(pst::util::le32(info.data() + 14));
        ASSERT_GT(matrix.blockCount(), 2u);
        for (std::size_t b = 0; b + 1 < matrix.blockCount(); ++b)
            EXPECT_EQ(matrix.sharedBlock(b)->size(), db->maxBlockData()) << b;
        EXPECT_EQ(TableContext(db->node(0x8004)).rowCount(), kRows);
    }
}

TEST_P(LtpBuilders, BuildersRefuseWhatTheFormatCannotHold) {
    PropertyContextBuilder pc(unicode());
    EXPECT_THROW(pc.set(1, {kPtInt32, {1, 2}}), pst::Error);
    TableContextBuilder tc(unicode(), {{0x3001, kPtUnicode}});
    tc.addRow(1, {});
    EXPECT_THROW(tc.addRow(1, {}), pst::Error);                               // row id twice
    EXPECT_THROW(tc.addRow(2, {{0x0E08, {kPtInt32, {0, 0, 0, 0}}}}), pst::Error);  // no such column
    EXPECT_THROW(tc.addRow(3, {{0x3001, {kPtBinary, {1}}}}), pst::Error);        // wrong type
    HeapBuilder heap(kClientPc, 8176);
    EXPECT_THROW(heap.allocate(patterned(3581, 1)), pst::Error);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, LtpBuilders, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Unicode" : "Ansi"; });

}  // namespace
