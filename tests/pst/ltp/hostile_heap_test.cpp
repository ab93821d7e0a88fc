// Damaged heaps, B-trees on heaps, property and table contexts. Each case edits one structure in
// a block of a copy and makes the block's CRC right again, so that only the structure is wrong:
// reading must then fail with an error that says the file is damaged, never crash or hang.

#include <gtest/gtest.h>

#include "support/damaged_copy.h"
#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/ndb/node_database.h"
#include "pst/util/little_endian.h"

namespace pst::ltp {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::DamagedCopy;

constexpr const char* kSample = "aspose-source.pst";
constexpr ndb::Nid kRootHierarchy = 0x12D;

// [begin, end) of an allocation in the first block of a heap.
std::pair<std::size_t, std::size_t> allocation(const Bytes& block, std::uint32_t hid) {
    const std::size_t map = util::le16(block.data());
    const std::size_t index = (hid >> 5) & 0x7FF;
    return {util::le16(block.data() + map + 4 + 2 * (index - 1)), util::le16(block.data() + map + 4 + 2 * index)};
}

std::size_t userRoot(const Bytes& block) { return allocation(block, util::le32(block.data() + 4)).first; }

// The record of a property in the PC's single leaf: key (2), type (2), value or HNID (4).
std::size_t pcRecord(const Bytes& block, PropId id) {
    const std::size_t header = userRoot(block);
    const auto [begin, end] = allocation(block, util::le32(block.data() + header + 4));
    for (std::size_t at = begin; at < end; at += 8) {
        if (util::le16(block.data() + at) == id) return at;
    }
    throw std::runtime_error("test fixture: no such property");
}

struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
};

void expectDamage(ndb::Nid nid, const Case& c, const std::function<void(const ndb::Node&)>& read) {
    DamagedCopy copy(kSample);
    copy.editBlock(ndb::NodeDatabase::open(copy.path())->node(nid).dataBid(), c.edit);
    const auto db = ndb::NodeDatabase::open(copy.path());
    try {
        read(db->node(nid));
        ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.status(), Status::Corrupt) << c.what << ": " << e.what();
    }
}

TEST(HostileHeap, DamagedPropertyContextsAreRefused) {
    constexpr PropId kDisplayName = 0x3001;  // held in the heap
    const std::vector<Case> cases = {
        {"page map outside the block", [](Bytes& b) { b[0] = 0xFF; b[1] = 0xFF; }},
        {"heap signature", [](Bytes& b) { b[2] = 0x00; }},
        {"allocation count", [](Bytes& b) { b[util::le16(b.data()) + 1] = 0xFF; }},
        {"allocations out of order", [](Bytes& b) { const std::size_t m = util::le16(b.data()); b[m + 6] = 0xFF; b[m + 7] = 0x0F; }},
        {"not a property context", [](Bytes& b) { b[3] = 0x7C; }},
        {"user root names no allocation", [](Bytes& b) { util::putU32(b, 4, 0x7FE0); }},
        {"B-tree header type", [](Bytes& b) { b[userRoot(b)] = 0x00; }},
        {"B-tree key size", [](Bytes& b) { b[userRoot(b) + 1] = 4; }},
        {"B-tree levels", [](Bytes& b) { b[userRoot(b) + 3] = 9; }},
        {"B-tree root names no allocation", [](Bytes& b) { util::putU32(b, userRoot(b) + 4, 0xFFE0); }},
        {"value names a missing subnode", [](Bytes& b) { util::putU32(b, pcRecord(b, kDisplayName) + 4, 0x7FFFFFE1); }},
        {"value names a missing allocation", [](Bytes& b) { util::putU32(b, pcRecord(b, kDisplayName) + 4, 0x7FE0); }},
        {"8-byte value of the wrong size", [](Bytes& b) {
             const std::size_t at = pcRecord(b, kDisplayName);
             b[at + 2] = 0x40;  // claims a FILETIME; the heap item holds a 14-byte string
             b[at + 3] = 0x00;
         }},
    };
    for (const auto& c : cases) {
        expectDamage(ndb::kNidMessageStore, c, [&](const ndb::Node& node) {
            const PropertyContext pc(node);
            for (PropId id : pc.propertyIds()) pc.get(id);
        });
    }
}

TEST(HostileHeap, DamagedTableContextsAreRefused) {
    // TCINFO: type, column count, four row offsets, row index HID, row matrix HNID, old index,
    // then eight bytes per column (tag, offset, size, bit).
    const std::vector<Case> cases = {
        {"not a table context", [](Bytes& b) { b[userRoot(b)] = 0xB5; }},
        {"column count", [](Bytes& b) { b[userRoot(b) + 1] = 0xFF; }},
        {"row too short for its bitmap", [](Bytes& b) { b[userRoot(b) + 8] = 0; b[userRoot(b) + 9] = 0; }},
        {"column outside the row", [](Bytes& b) { b[userRoot(b) + 22 + 4] = 0xF0; }},
        {"column bit beyond the columns", [](Bytes& b) { b[userRoot(b) + 22 + 7] = 0xF0; }},
        {"row matrix in a missing subnode", [](Bytes& b) { util::putU32(b, userRoot(b) + 14, 0x7FFFFFE1); }},
        {"row index names no allocation", [](Bytes& b) { util::putU32(b, userRoot(b) + 10, 0xFFE0); }},
    };
    for (const auto& c : cases) {
        expectDamage(kRootHierarchy, c, [](const ndb::Node& node) {
            const TableContext tc(node);
            for (std::size_t row = 0; row < tc.rowCount(); ++row) {
                for (const auto& column : tc.columns()) tc.cell(row, column.id);
            }
        });
    }
}

}  // namespace
}  // namespace pst::ltp
