// Nodes copied as another file stores them, and the file a writer cannot finish writing.

#include <gtest/gtest.h>


#include "pst/error.h"
#include "pst/ndb/file_writer.h"
#include "pst/ndb/node_database.h"
#include "support/file_size_limit.h"
#include "support/hand_written_stores.h"
#include "support/scratch_folder.h"

namespace {

using namespace pst::ndb;
using test_support::patterned;
using test_support::ScratchFolder;

constexpr Nid kHolder = 0x8024;

// A node over an XBLOCK with a subnode that has a subnode of its own, as the message of a store
// written with `crypt`.
std::filesystem::path writeSource(const ScratchFolder& dir, CryptMethod crypt) {
    const auto path = dir.file("source.pst");
    FileWriter writer(path, {true, crypt, 0});
    test_support::putStoreNode(writer);
    NodeContent grandchild;
    grandchild.blocks = {patterned(10, 4)};
    NodeContent child;
    child.blocks = {patterned(8000, 5), patterned(1000, 6)};
    child.subnodes.push_back({0x3F, grandchild});
    NodeContent holder;
    holder.blocks = {patterned(8176, 1), patterned(8176, 2), patterned(300, 3)};
    holder.subnodes.push_back({0x671, child});
    holder.subnodes.push_back({0x692, grandchild});
    writer.putNode(kHolder, writer.writeNode(holder), 0);
    writer.close();
    return path;
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Whatever the two files' encodings, the copy reads back as the source; between files that
// encode alike (and not by BID) every data block is the source's byte for byte.
TEST(NodeCopy, ANodeWithItsTreesReadsBackInEveryEncoding) {
    for (const CryptMethod from : {CryptMethod::Permute, CryptMethod::Cyclic}) {
        ScratchFolder dir;
        const auto source = NodeDatabase::open(writeSource(dir, from));
        const Node original = source->node(kHolder);
        for (const CryptMethod to : {CryptMethod::None, CryptMethod::Permute, CryptMethod::Cyclic}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(from)) + " to " + std::to_string(static_cast<int>(to)));
            const auto path = dir.file("copy" + std::to_string(static_cast<int>(to)) + ".pst");
            {
                FileWriter writer(path, {true, to, 0});
                test_support::putStoreNode(writer);
                EXPECT_GE(writer.copiedFootprint(original).bytes, 3 * 8192u);
                writer.putNode(kHolder, writer.copyNode(original), 0);
                writer.close();
            }
            const auto copy = NodeDatabase::open(path)->node(kHolder);
            EXPECT_EQ(copy.read(), concat({patterned(8176, 1), patterned(8176, 2), patterned(300, 3)}));
            EXPECT_EQ(copy.blockCount(), 3u);
            EXPECT_EQ(copy.subnodeIds(), (std::vector<Nid>{0x671, 0x692}));
            const auto child = copy.subnode(0x671);
            ASSERT_TRUE(child);
            EXPECT_EQ(child->read(), concat({patterned(8000, 5), patterned(1000, 6)}));
            ASSERT_TRUE(child->subnode(0x3F));
            EXPECT_EQ(child->subnode(0x3F)->read(), patterned(10, 4));
            EXPECT_EQ(copy.subnode(0x692)->read(), patterned(10, 4));
            if (from == to) {
                const auto db = copy.database();
                for (std::size_t i = 0; i < copy.blockCount(); ++i)
                    EXPECT_EQ(db->readRawBlock(copy.dataBlockIds()[i])->bytes,
                              source->readRawBlock(original.dataBlockIds()[i])->bytes);
            }
        }
    }
}

// A damaged file whose subnode tree names one SLBLOCK under two subnodes: copied as it is, the
// work would double with every such level (or never end, for a loop), so it is refused.
TEST(NodeCopy, ASubnodeTreeNamedTwiceIsRefusedAsDamage) {
    ScratchFolder dir;
    const auto path = dir.file("shared.pst");
    {
        FileWriter writer(path, {true, CryptMethod::Permute, 0});
        test_support::putStoreNode(writer);
        const Bid data = writer.writeNodeData(patterned(50, 1));
        const Bid shared = writer.writeSubnodeTree({{0x3F, data, 0}});
        const Bid top = writer.writeSubnodeTree({{0x5F, data, shared}, {0x7F, data, shared}});
        writer.putNode(kHolder, data, top, 0);
        writer.close();
    }
    const Node damaged = NodeDatabase::open(path)->node(kHolder);
    const auto target = dir.file("copy.pst");
    FileWriter writer(target, {true, CryptMethod::Permute, 0});
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { writer.copyNode(damaged); }, [&] { writer.copiedFootprint(damaged); }}) {
        try {
            attempt();
            ADD_FAILURE() << "the shared subnode tree was copied";
        } catch (const pst::Error& e) {
            EXPECT_EQ(e.status(), pst::Status::Corrupt) << e.what();
        }
    }
}

// Writes go to the file from a thread of their own. One the system refuses (here the file size
// limit, as a full disk would) fails a later call with the system's reason, and the unfinished
// file is removed rather than closed over the hole.
TEST(OutputFaults, AWriteTheSystemRefusesFailsTheStoreAndLeavesNoFile) {
    ScratchFolder dir;
    const auto path = dir.file("limited.pst");
    std::string failure;
    try {
        const test_support::FileSizeLimit limit(2 << 20);
        FileWriter writer(path, {true, CryptMethod::Permute, 0});
        for (std::uint32_t i = 0; i < 1000; ++i) writer.writeBlock(patterned(8000, i));
        writer.close();
    } catch (const pst::Error& e) {
        EXPECT_EQ(e.status(), pst::Status::WriteFailed);
        failure = e.what();
    }
    EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
