#include "pst/ndb/node_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "pst/error.h"
#include "pst/ndb/file_reader.h"
#include "pst/ndb/file_writer.h"
#include "support/hand_written_stores.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

namespace pst::ndb {
namespace {

using test_support::ReadableSamples;
using test_support::SamplePath;

class EverySampleNodes : public ::testing::TestWithParam<std::string> {};

// Opening, the NBT walk and the nodes every store has, on each sample.
TEST_P(EverySampleNodes, OpensAndWalksTheNodeBTree) {
    const auto db = NodeDatabase::open(SamplePath(GetParam()));
    EXPECT_EQ(db->cryptMethod(), 1);  // all samples use the permutation encoding

    std::set<Nid> nids;
    db->forEachNode([&](Nid nid, Nid) { EXPECT_TRUE(nids.insert(nid).second) << std::hex << nid; });
    for (Nid required : {kNidMessageStore, kNidNameToIdMap, kNidRootFolder}) {
        EXPECT_TRUE(nids.count(required)) << std::hex << required;
    }
    // Every node the walk finds is found by search, and its data reads whole.
    for (Nid nid : nids) {
        const auto node = db->findNode(nid);
        ASSERT_TRUE(node) << std::hex << nid;
        EXPECT_EQ(node->read().size(), node->size());
        for (Nid sub : node->subnodeIds()) {
            const auto subnode = node->subnode(sub);
            ASSERT_TRUE(subnode) << std::hex << nid << "/" << sub;
            EXPECT_EQ(subnode->read().size(), subnode->size());
        }
    }
    EXPECT_FALSE(db->findNode(0x7FFFFFE1));
    EXPECT_THROW(db->node(0x7FFFFFE1), Error);
}

// A reader whose disk fails past the header: the failure reaches the caller as an I/O error with
// the system's reason, not as damage and not as missing data.
class FailingDisk : public FileReader {
public:
    explicit FailingDisk(const std::filesystem::path& path) : inner_(path) { size_ = inner_.size(); }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        if (offset >= 4096) throw Error(Status::Io, "Reading the file at " + std::to_string(offset) + " failed: Input/output error");
        inner_.read(offset, out);
    }

private:
    FileReader inner_;
};

TEST(NodeDatabaseFaults, ADiskErrorIsReportedAsSuch) {
    const auto db = NodeDatabase::open(std::make_unique<FailingDisk>(SamplePath("pstsdk-sample1.pst")));
    try {
        db->node(kNidMessageStore).read();
        ADD_FAILURE() << "read despite the failing disk";
    } catch (const Error& e) {
        EXPECT_EQ(e.status(), Status::Io);
        EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos);
    }
}

// A second pass over every node's data reads nothing from the file again: pages and blocks come
// from the cache (the sample is far smaller than the cache).
TEST(NodeDatabaseCache, ASecondPassIsServedFromTheCache) {
    const auto db = NodeDatabase::open(SamplePath("aspose-source.pst"));
    auto readEverything = [&] {
        db->forEachNode([&](Nid nid, Nid) {
            const Node node = db->node(nid);
            node.read();
            for (Nid sub : node.subnodeIds()) node.subnode(sub)->read();
        });
    };
    readEverything();
    const auto misses = db->cacheMisses();
    readEverything();
    EXPECT_EQ(db->cacheMisses(), misses);
    EXPECT_GT(db->cacheHits(), misses);
}

// Several threads reading one database at once see what one thread sees (run under a thread
// sanitizer, this also checks that cached pages and blocks stay alive while in use).
TEST(NodeDatabaseThreads, ConcurrentReadersSeeTheSameData) {
    const auto db = NodeDatabase::open(SamplePath("aspose-source.pst"));
    auto readEverything = [&] {
        std::map<std::pair<Nid, Nid>, std::vector<std::uint8_t>> data;
        db->forEachNode([&](Nid nid, Nid) {
            const Node node = db->node(nid);
            data[{nid, 0}] = node.read();
            for (Nid sub : node.subnodeIds()) data[{nid, sub}] = node.subnode(sub)->read();
        });
        return data;
    };
    const auto expected = readEverything();
    std::vector<decltype(readEverything())> seen(4);
    std::vector<std::thread> threads;
    for (auto& result : seen) threads.emplace_back([&] { result = readEverything(); });
    for (auto& thread : threads) thread.join();
    for (const auto& result : seen) EXPECT_TRUE(result == expected);
}

// A reader that names the nodes it will open, as a copy does, reads what it reads without that,
// while the database's own thread reads ahead of it; and a database dropped while it reads ahead
// waits for it. (Under a thread sanitizer, this checks that the two share the read-ahead safely.)
TEST(NodeDatabaseThreads, NodesReadAheadReadAsTheyAre) {
    const auto path = SamplePath("aspose-source.pst");
    std::vector<Nid> nids;
    const auto plain = NodeDatabase::open(path);
    plain->forEachNode([&](Nid nid, Nid) { nids.push_back(nid); });
    const auto order = std::make_shared<const std::vector<Nid>>(nids);
    for (int round = 0; round < 20; ++round) {
        const auto db = NodeDatabase::open(path);
        const std::size_t stop = round == 0 ? nids.size() : nids.size() * round / 20;
        for (std::size_t i = 0; i < stop; ++i) {
            db->expectNodesInOrder(order, i);
            ASSERT_EQ(db->node(nids[i]).read(), plain->node(nids[i]).read()) << nids[i];
        }
    }
}

// Every node of the file with its subnodes, down.
std::vector<Node> everyNode(const NodeDatabase& db) {
    std::vector<Node> nodes;
    db.forEachNode([&](Nid nid, Nid) { nodes.push_back(db.node(nid)); });
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto subnodes = nodes[i].subnodes();
        nodes.insert(nodes.end(), subnodes.begin(), subnodes.end());
    }
    return nodes;
}

// A node's copies share its subnodes: a second walk of the tree (a copy after its check) opens
// none of them again, and finds the subnodes the tree lists.
TEST(NodeDatabaseCache, SubnodesAreOpenedOncePerNode) {
    const auto db = NodeDatabase::open(SamplePath("aspose-source.pst"));
    const auto nodes = everyNode(*db);
    std::size_t top = 0;
    db->forEachNode([&](Nid, Nid) { ++top; });
    const auto hits = db->cacheHits(), misses = db->cacheMisses();
    std::size_t subnodes = 0;
    for (const Node& node : nodes) {
        const Node copy = node;
        subnodes += copy.subnodes().size();
    }
    EXPECT_EQ(db->cacheHits(), hits);
    EXPECT_EQ(db->cacheMisses(), misses);
    EXPECT_EQ(top + subnodes, nodes.size());
    for (const Node& node : nodes) {
        std::vector<Nid> listed;
        for (const Node& sub : node.subnodes()) listed.push_back(sub.nid());
        EXPECT_EQ(listed, node.subnodeIds());
    }
}

// Searches start from the pages of the last descent whose key range holds the key: in a store
// whose B-trees have three levels, every entry is found and every absent key is not, whether the
// look-ups run in order, backwards, at random, or switch between the trees.
TEST(NodeDatabaseSearch, EveryEntryIsFoundInAnyOrderOfLookUps) {
    test_support::ScratchFolder dir;
    const auto path = dir.file("deep.pst");
    {
        FileWriter writer(path, {true, CryptMethod::Permute, 0});
        test_support::putStoreNode(writer);
        for (std::uint32_t i = 0; i < 2000; ++i) {  // past 20 x 20 blocks and 20 x 15 nodes a page
            const Nid nid = writer.allocateNid(NidType::NormalMessage);
            writer.putNode(nid, writer.writeNodeData(test_support::patterned(40, i)), 0, 0x122);
        }
        writer.close();
    }
    const auto db = NodeDatabase::open(path);
    std::vector<Nid> nids;
    db->forEachNode([&](Nid nid, Nid) { nids.push_back(nid); });
    std::vector<BlockEntry> blocks;
    db->forEachBlock([&](const BlockEntry& entry) { blocks.push_back(entry); });
    ASSERT_GT(blocks.size(), 2000u);
    std::set<std::uint64_t> nidKeys(nids.begin(), nids.end()), bidKeys;
    for (const auto& block : blocks) bidKeys.insert(bidKey(block.bid));

    // Present keys with keys no entry has between, below and past them.
    std::vector<std::pair<bool, std::uint64_t>> lookUps;  // (a block?, key)
    for (const Nid nid : nids) lookUps.push_back({false, nid});
    for (const auto& block : blocks) lookUps.push_back({true, block.bid});
    for (const std::uint64_t absent : {std::uint64_t{0}, std::uint64_t{1} << 31, UINT64_MAX - 3}) {
        lookUps.push_back({false, absent & 0xFFFFFFFF});
        lookUps.push_back({true, absent});
    }
    for (std::uint64_t key = 4; key < 40000; key += 1236) lookUps.push_back({key % 8 == 0, key});
    auto check = [&](const std::vector<std::pair<bool, std::uint64_t>>& order) {
        for (const auto& [block, key] : order) {
            if (block) {
                const auto found = db->findBlock(key);
                ASSERT_EQ(found.has_value(), bidKeys.count(bidKey(key)) == 1) << std::hex << key;
                if (found) {
                    EXPECT_EQ(bidKey(found->bid), bidKey(key));
                }
            } else {
                const auto found = db->findNode(static_cast<Nid>(key));
                ASSERT_EQ(found.has_value(), nidKeys.count(key) == 1) << std::hex << key;
                if (found) {
                    EXPECT_EQ(found->nid(), key);
                }
            }
        }
    };
    std::sort(lookUps.begin(), lookUps.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    check(lookUps);
    std::reverse(lookUps.begin(), lookUps.end());
    check(lookUps);
    std::shuffle(lookUps.begin(), lookUps.end(), std::mt19937(5));
    check(lookUps);
}

INSTANTIATE_TEST_SUITE_P(Samples, EverySampleNodes, ::testing::ValuesIn(ReadableSamples()),
                         [](const auto& p) { return test_support::SampleTestName(p.param); });

}  // namespace
}  // namespace pst::ndb
