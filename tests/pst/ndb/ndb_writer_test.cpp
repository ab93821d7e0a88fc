// The NDB writer, read back by the engine's own reader and by libpff's pffinfo.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "pst/error.h"
#include "pst/ndb/allocation_map.h"
#include "pst/ndb/file_writer.h"
#include "pst/ndb/node_database.h"
#include "support/hand_written_stores.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace {

using namespace pst::ndb;
using test_support::patterned;
using test_support::ScratchFolder;

struct Variant {
    bool unicode;
    CryptMethod crypt;
};

// The encoding's numeric value indexes the array, so the names must stay in the order of
// CryptMethod. For example, {false, Cyclic} has value 2 and gives "AnsiCyclic". GoogleTest needs
// these names to be unique.
std::string variantName(const testing::TestParamInfo<Variant>& info) {
    static const char* crypts[] = {"None", "Permute", "Cyclic"};
    return std::string(info.param.unicode ? "Unicode" : "Ansi") + crypts[static_cast<int>(info.param.crypt)];
}

// GoogleTest builds a new fixture for each variant, so each one writes store.pst into a scratch
// folder of its own.
class NdbWriterRoundTrip : public testing::TestWithParam<Variant> {
protected:
    FileWriterOptions options() const { return {GetParam().unicode, GetParam().crypt, 0}; }
    ScratchFolder dir;
};

// One store with every kind of node the NDB knows: a one-block node, a node over an XBLOCK, a
// node with subnodes of its own (one of them with subnodes too), and enough nodes that both
// B-trees need branch pages. Everything reads back unchanged through both readers.
TEST_P(NdbWriterRoundTrip, EveryKindOfNodeReadsBack) {
    const auto path = dir.file("store.pst");
    const auto small = patterned(100, 1);
    // This is 24593 bytes. A block holds 8176 bytes in Unicode files and 8180 in ANSI ones, so
    // three full blocks leave 65 or 53 bytes and both need a fourth.
    const auto spanning = patterned(3 * 8192 + 17, 2);  // four blocks under an XBLOCK
    const auto inner = patterned(9000, 3);
    constexpr int kManyNodes = 600;
    Nid last = 0;
    {
        FileWriter writer(path, options());
        test_support::putStoreNode(writer);
        writer.putNode(0x122, writer.writeNodeData(small), 0, 0x122);
        writer.putNode(0x8004, writer.writeNodeData(spanning), 0, 0x122);

        NodeContent withSubnodes;
        withSubnodes.blocks = {small};
        NodeContent grandchild;
        grandchild.blocks = {patterned(10, 4)};
        NodeContent child;
        // The blocks are split by hand at 8000, short of a full block, so the reader must go by
        // each block's real size to join the 9000 bytes again.
        child.blocks.emplace_back(inner.begin(), inner.begin() + 8000);
        child.blocks.emplace_back(inner.begin() + 8000, inner.end());
        child.subnodes.push_back({0x3F, grandchild});
        withSubnodes.subnodes.push_back({0x671, child});
        withSubnodes.subnodes.push_back({0x692, grandchild});
        writer.putNode(0x8024, writer.writeNode(withSubnodes), 0x122);

        for (int i = 0; i < kManyNodes; ++i) {
            const Nid nid = writer.allocateNid(NidType::NormalMessage);
            // 0x8004 and 0x8024 carry the message type in their low five bits, with indexes 0x400
            // and 0x401, so allocated NIDs of the same type could collide with them.
            EXPECT_GT(nid, 0x8024u);  // never one of the NIDs put by hand
            last = nid;
            writer.putNode(nid, writer.writeNodeData(patterned(40, 100 + static_cast<std::uint32_t>(i))), 0, 0x122);
        }
        // A writer destroyed without close() removes its file, so this must come before the block
        // ends and the reading starts.
        writer.close();
    }

    const auto db = NodeDatabase::open(path);
    EXPECT_EQ(db->unicode(), GetParam().unicode);
    EXPECT_EQ(db->cryptMethod(), static_cast<std::uint8_t>(GetParam().crypt));
    // The format uses 2 to mark the allocation maps as valid.
    EXPECT_EQ(db->header().amapValid, 2);
    EXPECT_EQ(db->header().fileEof, std::filesystem::file_size(path));
    EXPECT_EQ(db->node(0x122).read(), small);
    EXPECT_EQ(db->node(0x8004).read(), spanning);
    EXPECT_EQ(db->node(0x8004).blockCount(), 4u);

    const Node holder = db->node(0x8024);
    EXPECT_EQ(holder.parentNid(), 0x122u);
    const auto child = holder.subnode(0x671);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->read(), inner);
    ASSERT_TRUE(child->subnode(0x3F));
    EXPECT_EQ(child->subnode(0x3F)->read(), patterned(10, 4));
    // Only direct subnodes are listed: 0x3F belongs to the child and is reached through it.
    EXPECT_EQ(holder.subnodeIds(), (std::vector<Nid>{0x671, 0x692}));

    std::size_t nodes = 0;
    db->forEachNode([&](Nid, Nid) { ++nodes; });
    // The four are the store node, 0x122, 0x8004 and 0x8024. Subnodes hang from their node and are
    // not in the node B-tree, so they do not count.
    EXPECT_EQ(nodes, 4u + kManyNodes);
    EXPECT_EQ(db->node(last).read(), patterned(40, 100 + kManyNodes - 1));

    const auto info = test_support::RunTool("pffinfo " + test_support::Quoted(path));
    EXPECT_EQ(info.exitCode, 0) << info.output;
    // Finding this value shows that pffinfo got as far as the store's contents, which the exit
    // code alone would not prove.
    EXPECT_NE(info.output.find("0x11a89da7"), std::string::npos) << info.output;
}

// Both file layouts are paired with each of the three encodings, which makes six runs.
INSTANTIATE_TEST_SUITE_P(AllFormats, NdbWriterRoundTrip,
                         testing::Values(Variant{true, CryptMethod::None}, Variant{true, CryptMethod::Permute},
                                         Variant{true, CryptMethod::Cyclic}, Variant{false, CryptMethod::None},
                                         Variant{false, CryptMethod::Permute}, Variant{false, CryptMethod::Cyclic}),
                         variantName);

}  // namespace
