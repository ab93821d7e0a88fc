// What the NDB writer puts around the nodes: allocation maps and density list that agree with
// what was written, trees deeper than one block, the size limit of ANSI files, and the refusals.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "pst/error.h"
#include "pst/ndb/allocation_map.h"
#include "pst/ndb/file_writer.h"
#include "pst/ndb/node_database.h"
#include "support/hand_written_stores.h"
#include "support/run_tool.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

namespace {

using namespace pst::ndb;
using test_support::patterned;
using test_support::ScratchFolder;

struct FreeRange {
    std::uint64_t begin, end;
};

// The free space pffinfo reads from the AMaps.
std::vector<FreeRange> unallocatedPerPffinfo(const std::filesystem::path& path) {
    const auto info = test_support::RunTool("pffinfo -a " + test_support::Quoted(path));
    EXPECT_EQ(info.exitCode, 0) << info.output;
    const auto section = info.output.find("Unallocated data blocks:");
    std::vector<FreeRange> ranges;
    if (section == std::string::npos) return ranges;
    const std::regex line(R"(\((0x[0-9a-f]+)\) - \d+ \((0x[0-9a-f]+)\))");
    const std::string rest = info.output.substr(section);
    for (std::sregex_iterator it(rest.begin(), rest.end(), line), end; it != end; ++it) {
        ranges.push_back({std::stoull((*it)[1], nullptr, 16), std::stoull((*it)[2], nullptr, 16)});
    }
    return ranges;
}

// A file of several AMap ranges: every map page sits where the format puts it with a good CRC,
// the AMaps (as libpff reads them) leave every written block in use and add up to the header's
// free count, and the density list names every range.
TEST(NdbWriterLayout, AllocationMapsAgreeWithTheBlocks) {
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode ? "Unicode" : "ANSI");
        ScratchFolder dir;
        const auto path = dir.file("maps.pst");
        std::vector<Nid> nids;
        {
            FileWriter writer(path, {unicode, CryptMethod::Permute, 0});
            test_support::putStoreNode(writer);
            for (std::uint32_t i = 0; i < 500; ++i) {  // about 2.5 MB: ten ranges
                const Nid nid = writer.allocateNid(NidType::NormalMessage);
                writer.putNode(nid, writer.writeNodeData(patterned(3000 + i * 7, i)), 0, 0x122);
                nids.push_back(nid);
            }
            writer.close();
        }
        const auto db = NodeDatabase::open(path);
        const auto file = test_support::readFile(path);
        const std::uint64_t ranges = (file.size() - kFirstAMapOffset) / kAMapCoverage;
        ASSERT_GE(ranges, 9u);
        EXPECT_EQ(db->header().lastAMap, amapRangeStart(ranges - 1));
        for (std::uint64_t r = 0; r < ranges; ++r) {
            EXPECT_EQ(test_support::checkedPageType(file, amapRangeStart(r), unicode), kPageAMap) << r;
        }
        EXPECT_EQ(test_support::checkedPageType(file, 0x4600, unicode), kPagePMap);
        EXPECT_EQ(test_support::checkedPageType(file, amapRangeStart(8) + 512, unicode), kPagePMap);
        EXPECT_EQ(test_support::checkedPageType(file, kDensityListOffset, unicode), kPageDensityList);
        EXPECT_EQ(file[kDensityListOffset + 1], ranges);

        const auto freeRanges = unallocatedPerPffinfo(path);
        std::uint64_t freeBytes = 0;
        for (const auto& f : freeRanges) freeBytes += f.end - f.begin;
        EXPECT_EQ(freeBytes, db->header().amapFree);
        for (const Nid nid : nids) {
            const auto block = db->findBlock(db->node(nid).dataBid());
            ASSERT_TRUE(block);
            for (const auto& f : freeRanges) {
                EXPECT_FALSE(block->offset < f.end && f.begin < block->offset + block->size)
                    << "block at " << block->offset << " lies in free space";
            }
        }
    }
}

// Past 32 MB the file needs an FMap page (after range 128's AMap and PMap), and node data of more
// than 1021 blocks needs an XXBLOCK. Neither may overwrite the other.
TEST(NdbWriterLayout, LargeNodeUsesXXBlockAndFileGetsFMap) {
    ScratchFolder dir;
    const auto path = dir.file("large.pst");
    const auto data = patterned(33u << 20, 7);
    {
        FileWriter writer(path, {true, CryptMethod::Cyclic, 0});
        test_support::putStoreNode(writer);
        writer.putNode(0x8004, writer.writeNodeData(data), 0, 0x122);
        writer.close();
    }
    const auto db = NodeDatabase::open(path);
    const Node node = db->node(0x8004);
    EXPECT_EQ(node.blockCount(), (data.size() + 8175) / 8176);
    EXPECT_EQ(node.read(), data);
    const auto file = test_support::readFile(path);
    EXPECT_EQ(test_support::checkedPageType(file, mapPageOffset(128, kPageFMap), true), kPageFMap);
    EXPECT_EQ(mapPageOffset(128, kPageFMap), amapRangeStart(128) + 1024);
    EXPECT_EQ(test_support::RunTool("pffinfo " + test_support::Quoted(path)).exitCode, 0);
}

// More subnodes than one SLBLOCK holds (340 Unicode, 681 ANSI) go under an SIBLOCK.
TEST(NdbWriterLayout, ManySubnodesUseASubnodeBranch) {
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode ? "Unicode" : "ANSI");
        ScratchFolder dir;
        const auto path = dir.file("subnodes.pst");
        NodeContent content;
        content.blocks = {patterned(10, 1)};
        for (Nid i = 0; i < 700; ++i) {
            content.subnodes.push_back({makeNid(NidType::Ltp, 700 - i), {{patterned(5, i)}, {}}});
        }
        {
            FileWriter writer(path, {unicode, CryptMethod::None, 0});
            writer.putNode(0x8004, writer.writeNode(content), 0);
            writer.close();
        }
        const Node node = NodeDatabase::open(path)->node(0x8004);
        const auto ids = node.subnodeIds();
        ASSERT_EQ(ids.size(), 700u);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(node.subnode(makeNid(NidType::Ltp, 1))->read(), patterned(5, 699));
        EXPECT_EQ(node.subnode(makeNid(NidType::Ltp, 700))->read(), patterned(5, 0));
    }
}

// The write that would take an ANSI file past its limit fails and writes nothing; the file
// can still be closed and holds everything written before. Small nodes make the B-trees large
// (and BBT leaf pages go out in batches on the way); large ones fill the file with data.
TEST(NdbWriterLayout, AnsiFileStopsAtItsLimit) {
    EXPECT_LE(WriteFormat{false}.maxFileSize(), std::uint64_t{1} << 31);
    for (const std::size_t nodeSize : {std::size_t{8000}, std::size_t{100}}) {
        SCOPED_TRACE(nodeSize);
        ScratchFolder dir;
        const auto path = dir.file("limit.pst");
        const std::uint64_t limit = amapRangeStart(4);
        std::vector<Nid> written;
        {
            FileWriter writer(path, {false, CryptMethod::Permute, limit});
            test_support::putStoreNode(writer);
            try {
                for (std::uint32_t i = 0;; ++i) {
                    const Nid nid = writer.allocateNid(NidType::NormalMessage);
                    const Bid bid = writer.writeNodeData(patterned(nodeSize, i));
                    writer.putNode(nid, bid, 0, 0x122);
                    written.push_back(nid);
                    ASSERT_LT(i, 100000u) << "the limit was never reached";
                }
            } catch (const pst::Error& e) {
                EXPECT_EQ(e.status(), pst::Status::TooLarge) << e.what();
            }
            const std::uint64_t before = writer.size();
            EXPECT_THROW(writer.writeBlock(patterned(8000, 0)), pst::Error);
            EXPECT_EQ(writer.size(), before);
            writer.close();
        }
        EXPECT_LE(std::filesystem::file_size(path), limit);
        EXPECT_GT(written.size() * nodeSize, limit / 2);
        const auto db = NodeDatabase::open(path);
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(db->node(written[i]).read(), patterned(nodeSize, static_cast<std::uint32_t>(i)));
        }
        EXPECT_EQ(test_support::RunTool("pffinfo " + test_support::Quoted(path)).exitCode, 0);
    }
}

TEST(NdbWriterLayout, RefusesAnExistingPathAndLeavesItAlone) {
    ScratchFolder dir;
    const auto path = dir.file("existing.pst");
    std::ofstream(path) << "keep me";
    try {
        FileWriter writer(path, {});
        FAIL() << "an existing file was opened for writing";
    } catch (const pst::Error& e) {
        EXPECT_EQ(e.status(), pst::Status::Exists);
    }
    std::ifstream in(path);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep me");
}

TEST(NdbWriterLayout, UnfinishedFileIsRemoved) {
    ScratchFolder dir;
    const auto dropped = dir.file("dropped.pst");
    const auto discarded = dir.file("discarded.pst");
    {
        FileWriter writer(dropped, {});
        writer.writeNodeData(patterned(100, 1));
    }
    FileWriter writer(discarded, {});
    writer.discard();
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_FALSE(std::filesystem::exists(discarded));
}

TEST(NdbWriterLayout, RefusesWhatNoBlockOrTreeCanHold) {
    ScratchFolder dir;
    EXPECT_THROW(FileWriter(dir.file("unknown.pst"), {true, static_cast<CryptMethod>(3), 0}), pst::Error);
    EXPECT_FALSE(std::filesystem::exists(dir.file("unknown.pst")));
    FileWriter writer(dir.file("bad.pst"), {});
    EXPECT_THROW(writer.writeBlock(patterned(8177, 1)), pst::Error);
    const Bid bid = writer.writeBlock(patterned(8, 1));
    EXPECT_THROW(writer.writeSubnodeTree({{0x3F, bid, 0}, {0x3F, bid, 0}}), pst::Error);
    writer.close();
    EXPECT_THROW(writer.writeBlock(patterned(8, 1)), pst::Error);
}

// Blocks taken over from another file, lent as it stores them or decoded, read back as that
// file's data whatever the two encodings (the cyclic one is keyed by the BID, so it is never kept
// as it was).
TEST(NdbWriterLayout, CopiedStoredBlocksReadBackDecoded) {
    const auto source = NodeDatabase::open(test_support::SamplePath("pstsdk-sample1.pst"));
    const Bid sourceBid = source->node(kNidMessageStore).dataBid();
    const auto decoded = source->readBlock(sourceBid);
    const auto stored = source->readRawBlock(sourceBid);
    const auto sourceCrypt = static_cast<CryptMethod>(source->cryptMethod());
    std::vector<NodeDatabase::LentBlock> lent;
    source->lendBlock(sourceBid, [&](const NodeDatabase::LentBlock& block) { lent.push_back(block); });
    ASSERT_EQ(lent.size(), 1u);
    EXPECT_FALSE(lent[0].asStored);  // read decoded just before
    EXPECT_EQ(lent[0].storedCrc, stored->crc);
    const NodeDatabase::LentBlock forms[] = {{stored->bytes, true, stored->crc}, {decoded, false, stored->crc}};
    for (const auto& form : forms) {
        for (const CryptMethod crypt : {CryptMethod::None, CryptMethod::Permute, CryptMethod::Cyclic}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(crypt)) + (form.asStored ? " as stored" : " decoded"));
            ScratchFolder dir;
            const auto path = dir.file("copy.pst");
            {
                FileWriter writer(path, {true, crypt, 0});
                writer.putNode(kNidMessageStore, writer.copyStoredBlock(form, sourceCrypt, sourceBid), 0, 0);
                writer.close();
            }
            EXPECT_EQ(NodeDatabase::open(path)->node(kNidMessageStore).read(), decoded);
        }
    }
}

}  // namespace
