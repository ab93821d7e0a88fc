/*
 * Damages copies of a sample store in one place at a time and checks that reading through the
 * damaged structure throws an Error with status Corrupt. A raw byte flip leaves the stored CRC
 * stale, so the checksum must catch it. Edits made through editBlock or followed by
 * writePageTrailer keep the CRC right, so the refusal has to come from checks on the structure
 * itself. The usual order is to look up offsets or ids in an undamaged store, apply the damage,
 * and open the copy afresh for the reads under test.
 */
#include <gtest/gtest.h>

#include "support/damaged_copy.h"
#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/ndb/internal_blocks.h"
#include "pst/ndb/node_database.h"
#include "pst/ndb/page.h"
#include "pst/util/little_endian.h"
#include "support/samples.h"

namespace pst::ndb {
namespace {

using test_support::DamagedCopy;

constexpr const char* kSample = "aspose-source.pst";

// Runs `read` and returns the description of the pst::Error it throws, failing unless the error
// says the file is damaged.
template <typename Read>
std::string damageReported(Read read) {
    // Only pst::Error is caught, so an exception of another type leaves this function and fails
    // the calling test.
    try {
        read();
    } catch (const Error& e) {
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_EQ(e.status(), Status::Corrupt) << e.what();
        return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

// XOR with a nonzero mask changes the byte whatever it held, for example 0x00 to 0x5A or 0xFF to
// 0xA5.
void flipByte(DamagedCopy& copy, std::uint64_t offset) {
    auto bytes = copy.readAt(offset, 1);
    bytes[0] ^= 0x5A;
    copy.writeAt(offset, bytes);
}

TEST(Damage, AFlippedByteInABlockFailsItsCrcAndOnlyThatNode) {
    DamagedCopy copy(kSample);
    const auto entry = *NodeDatabase::open(copy.path())->findBlock(NodeDatabase::open(copy.path())->node(kNidMessageStore).dataBid());
    flipByte(copy, entry.offset + 7);

    const auto db = NodeDatabase::open(copy.path());
    const std::string message = damageReported([&] { ltp::PropertyContext pc(db->node(kNidMessageStore)); });
    EXPECT_EQ(message, "The file is damaged: block " + util::hex(entry.bid) + " at offset " + util::hex(entry.offset) +
                           " fails its CRC");
    EXPECT_NO_THROW(ltp::PropertyContext(db->node(kNidRootFolder)));
}

TEST(Damage, AFlippedByteInABTreePageFailsItsCrc) {
    DamagedCopy copy(kSample);
    flipByte(copy, NodeDatabase::open(copy.path())->header().nbtRoot.ib + 30);
    const auto db = NodeDatabase::open(copy.path());
    EXPECT_NE(damageReported([&] { db->findNode(kNidMessageStore); }).find("fails its CRC"), std::string::npos);
    EXPECT_NO_THROW(db->findBlock(db->header().bbtRoot.bid));  // the other tree is still readable
}

// A branch of the NBT root that points back at the root: the walk and the search must stop.
TEST(Damage, ABTreeCycleIsRefused) {
    DamagedCopy copy(kSample);
    const Bref root = NodeDatabase::open(copy.path())->header().nbtRoot;
    auto page = copy.readAt(root.ib, kBTreePageSize);
    ASSERT_GT(page[491], 0) << "the sample's NBT root should be a branch page";
    // Entries start at offset 0 of the page, so the size of one entry is also the offset of the
    // second.
    const std::size_t entry = page[490];  // the second branch: key, then its BREF
    std::uint64_t keyOfSecond = util::le64(page.data() + entry);
    util::putU64(page, entry + 8, root.bid);
    util::putU64(page, entry + 16, root.ib);
    // Without a new trailer the page would fail its CRC first and the cycle would never be
    // reached.
    writePageTrailer(page, true, PageType::NodeBTree, root);
    copy.writeAt(root.ib, page);

    const auto db = NodeDatabase::open(copy.path());
    damageReported([&] { db->forEachNode([](Nid, Nid) {}); });
    // The second branch's own key steers the search into that branch, and so back to the root.
    damageReported([&] { db->findNode(static_cast<Nid>(keyOfSecond)); });
}

// The first subnode of the store whose data is a data tree (XBLOCK), and the node above it.
struct TreeNode {
    Nid owner = 0;
    Nid subnode = 0;
    // Zero means that no data tree was found.
    Bid tree = 0;
};

TreeNode findDataTree(const NodeDatabase& db) {
    TreeNode found;
    db.forEachNode([&](Nid nid, Nid) {
        // forEachNode goes on to the last node, so later calls return here and the first match
        // stays.
        if (found.tree) return;
        const Node node = db.node(nid);
        for (Nid sub : node.subnodeIds()) {
            if (const auto s = node.subnode(sub); s && bidIsInternal(s->dataBid()) && !found.tree) {
                found = {nid, sub, s->dataBid()};
            }
        }
    });
    return found;
}

TEST(Damage, ADamagedDataTreeIsRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> edit;
    };
    // Bytes 0 and 1 hold the block type and level, 2 and 3 the child count, 4 to 7 the total data
    // size and 8 onward the child BIDs, low byte first. Setting byte 7 to 0x7F therefore claims at
    // least 0x7F000000 bytes.
    const std::vector<Case> cases = {
        {"not a data tree", [](auto& b) { b[0] = 0x02; }},
        {"impossible level", [](auto& b) { b[1] = 3; }},
        {"more children than it holds", [](auto& b) { b[2] = 0xFF; b[3] = 0xFF; }},
        {"more data than its blocks", [](auto& b) { b[7] = 0x7F; }},
        {"less data than its blocks", [](auto& b) { b[4] = static_cast<std::uint8_t>(b[4] - 1); }},
        {"an internal block as data", [](auto& b) { b[8] |= 0x02; }},
    };
    const TreeNode target = findDataTree(*NodeDatabase::open(test_support::SamplePath(kSample)));
    ASSERT_NE(target.tree, 0u);
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one edit from hiding the next.
        DamagedCopy copy(kSample);
        copy.editBlock(target.tree, c.edit);
        const auto db = NodeDatabase::open(copy.path());
        SCOPED_TRACE(c.what);
        damageReported([&] { db->node(target.owner).subnode(target.subnode)->read(); });
    }
}

TEST(Damage, ADamagedSubnodeTreeIsRefused) {
    // A node that owns a data tree subnode is sure to have a subnode block to damage.
    const TreeNode target = findDataTree(*NodeDatabase::open(test_support::SamplePath(kSample)));
    const Bid subnodes = NodeDatabase::open(test_support::SamplePath(kSample))->node(target.owner).subnodeBid();
    for (auto edit : std::vector<std::function<void(std::vector<std::uint8_t>&)>>{
             [](auto& b) { b[0] = 0x01; }, [](auto& b) { b[1] = 5; }, [](auto& b) { b[2] = 0xFF; b[3] = 0xFF; }}) {
        DamagedCopy copy(kSample);
        copy.editBlock(subnodes, edit);
        const auto db = NodeDatabase::open(copy.path());
        // Listing the ids and looking up one subnode are separate calls, and both must refuse the
        // block.
        damageReported([&] { db->node(target.owner).subnodeIds(); });
        damageReported([&] { db->node(target.owner).subnode(target.subnode); });
    }
}

}  // namespace
}  // namespace pst::ndb
