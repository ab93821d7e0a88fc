// Offline stores with 4 KiB pages: the sample read block for block (its compressed blocks
// inflated), the inflater's refusals, and the damage a hostile or cut file brings.

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/damaged_copy.h"
#include "pst/error.h"
#include "pst/messaging/folder.h"
#include "pst/messaging/message_store.h"
#include "pst/ndb/block.h"
#include "pst/ndb/compressed_block.h"
#include "pst/ndb/node_database.h"
#include "pst/ndb/page.h"
#include "support/samples.h"

namespace pst::ndb {
namespace {

using test_support::DamagedCopy;
using test_support::SamplePath;

constexpr const char* kOst = "pstextractor-outlookcom-pdf.ost";

// compressBound gives the worst-case size for the buffer. compress then sets size to the bytes
// really written, and the resize drops the unused tail.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}

// Collects the entries first, so that callers can read blocks or pick one after the traversal has
// ended.
std::vector<BlockEntry> Blocks(const NodeDatabase& db) {
    std::vector<BlockEntry> blocks;
    db.forEachBlock([&](const BlockEntry& e) { blocks.push_back(e); });
    return blocks;
}

// Reads every folder and every message's properties below the root: what a walk of the file
// meets. Returns the first error's status, or nothing when all reads.
std::optional<Status> WalkStatus(const std::filesystem::path& path) {
    try {
        const auto store = messaging::MessageStore::open(path);
        // The vector serves as a stack in place of recursion, so deep folder trees do not use up
        // the call stack.
        std::vector<Nid> pending{kNidRootFolder};
        while (!pending.empty()) {
            const messaging::Folder folder = store.folder(pending.back());
            // The id must go before its subfolders are added: popping afterwards would drop the
            // last subfolder and leave the parent to be visited again.
            pending.pop_back();
            // The subject itself does not matter. Asking for it makes the message's properties be
            // read, which is where damage would throw.
            for (const Nid id : folder.messageIds()) (void)store.message(id).subject();
            const auto subfolders = folder.subfolderIds();
            pending.insert(pending.end(), subfolders.begin(), subfolders.end());
        }
    } catch (const Error& error) {
        return error.status();
    }
    return std::nullopt;
}

TEST(LargePages, TheSampleReadsBlockForBlockWithItsCompressedBlocksInflated) {
    const auto db = NodeDatabase::open(SamplePath(kOst));
    EXPECT_TRUE(db->header().largePages);
    EXPECT_TRUE(db->header().ost);
    EXPECT_TRUE(db->unicode());
    EXPECT_EQ(db->maxBlockData(), kMaxLargeBlockData);
    std::size_t compressed = 0, larger = 0;
    // The size check holds for blocks stored plain as well as compressed ones. The two counters,
    // each fed by a bool that adds 0 or 1, prove that the sample really has both compressed and
    // oversized blocks, as the loop would otherwise pass without meeting any.
    for (const BlockEntry& entry : Blocks(*db)) {
        const auto data = db->readBlock(entry.bid);
        EXPECT_EQ(data.size(), entry.inflatedSize) << std::hex << entry.bid;
        compressed += entry.compressed();
        larger += data.size() > maxBlockData(true);
    }
    EXPECT_GT(compressed, 100u);
    EXPECT_GT(larger, 0u);  // blocks past what a 512-byte layout holds
    EXPECT_EQ(WalkStatus(SamplePath(kOst)), std::nullopt);
    EXPECT_THROW(db->readRawBlock(Blocks(*db).front().bid), Error);  // never copied as stored
}

TEST(LargePages, AStreamInflatesOnlyToItsStatedSize) {
    const std::vector<std::uint8_t> plain(3000, 'q');
    const auto deflated = Deflated(plain);
    // Only the stated inflated size varies. The BID 0x44 is the one looked for in the error text,
    // and the entry's size stays that of the whole stream even where a case passes fewer bytes.
    auto entry = [&](std::size_t inflated) {
        return BlockEntry{0x44, 0x1000, static_cast<std::uint16_t>(deflated.size()), 2,
                          static_cast<std::uint16_t>(inflated)};
    };
    EXPECT_EQ(inflateBlock(deflated, entry(plain.size())), plain);

    // A zlib stream ends with a four-byte Adler-32 checksum, so this cut takes just that: the
    // compressed data is complete, but the stream never reaches its end.
    std::vector<std::uint8_t> cut(deflated.begin(), deflated.end() - 4);
    // The low four bits of the first byte name the compression method. In 0x5A they give 10, where
    // zlib knows only 8, so the header is already refused.
    std::vector<std::uint8_t> garbage(deflated.size(), 0x5A);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t stated;
    };
    // The stated sizes 2999 and 3001 lie one byte either side of the real 3000, so neither a
    // surplus nor a shortfall of a single byte may pass.
    const Case cases[] = {
        {"stated smaller", deflated, plain.size() - 1},
        {"stated larger", deflated, plain.size() + 1},
        {"stream cut short", cut, plain.size()},
        {"not a zlib stream", garbage, plain.size()},
        {"empty", {}, plain.size()},
    };
    for (const Case& c : cases) {
        try {
            inflateBlock(c.bytes, entry(c.stated));
            ADD_FAILURE() << c.what << ": inflated";
        } catch (const Error& error) {
            EXPECT_EQ(error.status(), Status::Corrupt) << c.what;
            EXPECT_NE(std::string(error.what()).find("compressed block 0x44"), std::string::npos) << error.what();
        }
    }
}

// A compressed block whose data is changed (its CRC made right again) no longer inflates to its
// stated size: the node it belongs to fails, as damaged.
TEST(LargePages, ACompressedBlockThatDoesNotInflateIsDamaged) {
    DamagedCopy copy(kOst);
    const auto db = NodeDatabase::open(copy.path());
    BlockEntry victim;
    // Keeps the last match. Internal blocks are left out so that the damage falls on a node's data
    // and not on a block that lists other blocks.
    for (const BlockEntry& entry : Blocks(*db))
        if (entry.compressed() && !bidIsInternal(entry.bid)) victim = entry;
    ASSERT_NE(victim.bid, 0u);
    auto stored = copy.readAt(victim.offset, largeBlockStoredSize(victim.size));
    // Starting at 2 keeps the two-byte zlib header intact, so the failure comes from the data
    // behind it. Stopping at victim.size leaves the padding and trailer alone, and XOR with a
    // nonzero value changes each byte it touches.
    for (std::size_t i = 2; i < victim.size; i += 7) stored[i] ^= 0xA5;
    // With the old trailer the read could stop at the CRC and never reach the inflater, and the
    // check for "inflate" in the message would fail.
    writeLargeBlockTrailer(stored, victim);
    copy.writeAt(victim.offset, stored);
    try {
        // Opened afresh, so that the block comes from the changed file and not from anything the
        // earlier database holds.
        NodeDatabase::open(copy.path())->readBlock(victim.bid);
        ADD_FAILURE() << "a damaged compressed block was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), Status::Corrupt);
        EXPECT_NE(std::string(error.what()).find("inflate"), std::string::npos) << error.what();
    }
}

// The changed byte lies in the root page of the node B-tree, where each node lookup starts, so
// opening the store must meet it. The page's CRC is left as it was.
TEST(LargePages, APageThatFailsItsCrcIsDamaged) {
    DamagedCopy copy(kOst);
    const Bref root = NodeDatabase::open(copy.path())->header().nbtRoot;
    auto page = copy.readAt(root.ib + 100, 1);
    page[0] ^= 0x01;
    copy.writeAt(root.ib + 100, page);
    try {
        messaging::MessageStore::open(copy.path());
        ADD_FAILURE() << "a page failing its CRC was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), Status::Corrupt);
        EXPECT_NE(std::string(error.what()).find("fails its CRC"), std::string::npos) << error.what();
    }
}

// Cut anywhere, the file is refused or its walk fails cleanly as damaged: never a crash or hang.
TEST(LargePages, ATruncatedFileIsRefusedAsDamaged) {
    const auto full = std::filesystem::file_size(SamplePath(kOst));
    // The sizes run from little more than the header to a file lacking only its last 4096 bytes.
    // The casts give the list a single element type.
    for (const std::uint64_t size : {std::uint64_t{600}, std::uint64_t{0x26000}, full / 2, full - 4096}) {
        DamagedCopy copy(kOst);
        copy.truncate(size);
        // WalkStatus opens the store inside its try block, so a refusal on opening and a failure
        // halfway through the walk come back alike.
        const auto status = WalkStatus(copy.path());
        ASSERT_TRUE(status.has_value()) << size;
        EXPECT_EQ(*status, Status::Corrupt) << size;
    }
}

}  // namespace
}  // namespace pst::ndb
