// Damaged copies of sample stores: each kind of damage is found and named with the right words,
// and the file is reported unsound. Copies are made right again wherever the check would
// otherwise stop at a failed CRC, so that the structure behind it is what gets tested.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/damaged_copy.h"
#include "pst/check/file_check.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/property_tags.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/header.h"
#include "pst/ndb/node_database.h"
#include "pst/ndb/page.h"
#include "pst/util/little_endian.h"

namespace {

using namespace pst::ndb;
using pst::check::CheckReport;
using pst::check::checkFile;
using test_support::DamagedCopy;

// Runs the file check on sample stores after one deliberate change each, and looks for the
// expected words among the reported problems. A case first has its facts read from the intact
// copy, because the B-tree roots and the store's block may be unreadable afterwards; its damage
// function then uses them to find what to change. Changes are made to raw bytes, to B-tree pages
// that are sealed again, or to block contents through the copy's own editing calls. A last test
// checks that a limit on kept problems leaves their total alone.
constexpr std::uint64_t kFirstAMap = 0x4400;

// What the damage functions need to know of a copy, held by value so that it outlasts the database
// it was read from.
struct Facts {
    bool unicode;
    Header header;
    BlockEntry storeBlock;  // the data block of the message store node
};

// Must run before the damage. The lookup result is dereferenced unchecked, so a sample has to hold
// the message store node and its data block.
Facts factsOf(const DamagedCopy& copy) {
    const auto db = NodeDatabase::open(copy.path());
    return {db->unicode(), db->header(), *db->findBlock(db->node(kNidMessageStore).dataBid())};
}

// The leaf page of a B-tree that holds a key: its place and bytes.
std::pair<Bref, std::vector<std::uint8_t>> leafFor(const DamagedCopy& copy, const Facts& facts, PageType type, std::uint64_t key) {
    // Block keys are looked up from the BBT root, node keys from the NBT root; the two trees share
    // the same page layout.
    Bref ref = type == PageType::BlockBTree ? facts.header.bbtRoot : facts.header.nbtRoot;
    for (;;) {
        auto bytes = copy.readAt(ref.ib, kBTreePageSize);
        const BTreePage page = parseBTreePage(bytes, facts.unicode, type, ref);
        if (page.level == 0) return {ref, bytes};
        // Starting from the first child gives a key below all branch keys, such as 0, a way down
        // to the leftmost leaf. After that the last branch whose key is not above the wanted one
        // wins: with branch keys 10, 20 and 30, key 25 goes to the child of 20. This relies on
        // ascending keys, so it is for pages not yet damaged.
        ref = page.branches.front().child;
        for (const auto& branch : page.branches) {
            if (branch.key <= key) ref = branch.child;
        }
    }
}

// Changes the leaf page of a B-tree that holds a key and seals it again.
void editLeaf(DamagedCopy& copy, const Facts& facts, PageType type, std::uint64_t key,
              const std::function<void(std::vector<std::uint8_t>&, std::size_t entrySize)>& edit) {
    auto [ref, bytes] = leafFor(copy, facts, type, key);
    // Where the entry area ends and the page's counts begin: the byte here is the number of
    // entries, the one two further on the size of an entry, and the one after that the page's
    // level.
    const std::size_t counts = facts.unicode ? 488 : 496;
    edit(bytes, bytes[counts + 2]);
    // The trailer holds the CRC of the page, so it is written after the edit; in the other order
    // the check would report the CRC and not the damage meant.
    writePageTrailer(bytes, facts.unicode, type, ref);
    copy.writeAt(ref.ib, bytes);
}

// The index of a block's entry in a BBT leaf.
std::size_t leafIndexOf(const std::vector<std::uint8_t>& leaf, const Facts& facts, Bid bid) {
    // The same offset of the entry count as in editLeaf; the key is the first 8 bytes of an entry
    // in a Unicode file, 4 in an ANSI one, lowest byte first.
    const std::size_t counts = facts.unicode ? 488 : 496;
    const std::size_t width = facts.unicode ? 8 : 4;
    for (std::size_t i = 0; i < leaf[counts]; ++i) {
        std::uint64_t key = 0;
        for (std::size_t b = 0; b < width; ++b) key |= static_cast<std::uint64_t>(leaf[i * leaf[counts + 2] + b]) << (8 * b);
        // Both sides go through bidKey, so that they are compared in the form it gives and not bit
        // for bit.
        if (bidKey(key) == bidKey(bid)) return i;
    }
    // This marks the test as failed but does not stop it; the caller goes on with entry 0.
    ADD_FAILURE() << "block " << bid << " is not in its BBT leaf";
    return 0;
}

// Clears only the bit of the first 64 bytes of a block, then renews the page's CRC. The block must
// lie in the range of the first AMap, as the index is not checked.
void clearAMapBit(DamagedCopy& copy, const Facts& facts, std::uint64_t ib) {
    auto page = copy.readAt(kFirstAMap, kBTreePageSize);
    // One bit stands for 64 bytes, the highest bit of a byte first. For ib 0x4A80 the distance is
    // 0x680, or 1664 bytes, which is unit 26: byte 3, mask 0x80 >> 2 = 0x20. In an ANSI page the
    // bits start 4 bytes in, so there it is byte 7.
    const std::uint64_t unit = (ib - kFirstAMap) / 64;
    const std::size_t bits = facts.unicode ? 0 : 4;
    page[bits + unit / 8] = static_cast<std::uint8_t>(page[bits + unit / 8] & ~(0x80 >> (unit % 8)));
    // The trailer's offset, and so the number of bytes the CRC covers. The CRC itself sits at 496
    // + 4 = 500 in a Unicode page and at 500 + 8 = 508 in an ANSI one.
    const std::size_t t = facts.unicode ? 496 : 500;
    pst::util::putLe(page, t + (facts.unicode ? 4 : 8), crc32(std::span<const std::uint8_t>(page).first(t)), 4);
    copy.writeAt(kFirstAMap, page);
}

// Swaps the rows of the first two row index records of a contents table whose heap is one block,
// or has the second name the first one's row.
void swapRowIndexRecords(DamagedCopy& copy, bool repeat = false) {
    const auto db = NodeDatabase::open(copy.path());
    std::optional<Node> table;
    db->forEachNode([&](Nid nid, Nid) {
        // The walk has no early end, so once a table is found the remaining nodes are skipped
        // here.
        if (table || nidType(nid) != NidType::ContentsTable) return;
        const Node node = db->node(nid);
        // An internal BID would name a tree of blocks and not the heap itself; fewer than two rows
        // would leave nothing to swap.
        if (!bidIsInternal(node.dataBid()) && pst::ltp::TableContext(node).rowCount() >= 2) table = node;
    });
    // A failed ASSERT leaves this function only: the calling test still runs the check, but is
    // already marked as failed.
    ASSERT_TRUE(table);
    copy.swapRowIndexRecords(*table, repeat);
}

// Points the first subnode of the first node that has subnodes at an SLBLOCK: the one it sits in
// as its subnode tree (field 2, a cycle), or the next node's as its data (field 1, a block of the
// wrong kind).
void subnodeOntoAnSLBlock(DamagedCopy& copy, std::size_t field) {
    const auto db = NodeDatabase::open(copy.path());
    std::vector<Bid> trees;
    db->forEachNode([&](Nid nid, Nid) {
        if (const Bid bid = db->node(nid).subnodeBid(); bid != 0) trees.push_back(bid);
    });
    // Two trees are needed because field 1 borrows the second node's block.
    ASSERT_GE(trees.size(), 2u);
    const Bid tree = trees[0];
    const Bid named = field == 2 ? trees[0] : trees[1];
    // Entries follow the block's header, and each has three fields of this width: the node id, the
    // data BID and the subnode BID. Field 2 is thus written at 8 + 2 * 8 = 24 in a Unicode file
    // and at 4 + 2 * 4 = 12 in an ANSI one.
    const std::size_t width = db->unicode() ? 8 : 4;
    const std::size_t header = db->unicode() ? 8 : 4;
    copy.editBlock(tree, [&](std::vector<std::uint8_t>& data) {
        // Byte 1 is the block's level. Above 0 its entries would be laid out differently, and the
        // write below would hit the wrong field.
        ASSERT_EQ(data[1], 0) << "an SLBLOCK";
        pst::util::putLe(data, header + field * width, named, width);
    });
}

// Takes one node's entry out of its NBT leaf page.
void removeNodeEntry(DamagedCopy& copy, const Facts& facts, Nid nid) {
    // Only the NBT changes: the node's blocks stay listed in the BBT, and rows that name the node
    // stay in their tables.
    editLeaf(copy, facts, PageType::NodeBTree, nid, [&](std::vector<std::uint8_t>& page, std::size_t size) {
        const std::size_t counts = facts.unicode ? 488 : 496;
        const std::size_t width = facts.unicode ? 8 : 4;
        std::size_t i = 0;
        auto key = [&](std::size_t k) { return width == 8 ? pst::util::le64(&page[k * size]) : pst::util::le32(&page[k * size]); };
        while (i < page[counts] && key(i) != nid) ++i;
        ASSERT_LT(i, page[counts]) << "node " << nid << " is not in its NBT leaf";
        const auto at = page.begin() + static_cast<std::ptrdiff_t>(i * size);
        // Moves the later entries down by one: with 5 entries and i = 2, entries 3 and 4 become 2
        // and 3. The end is taken from the old count, so the count is lowered only afterwards. For
        // the last entry the range is empty, and lowering the count is enough.
        std::copy(at + static_cast<std::ptrdiff_t>(size), page.begin() + static_cast<std::ptrdiff_t>(page[counts] * size), at);
        page[counts] = static_cast<std::uint8_t>(page[counts] - 1);
    });
}

// The first folder below the top folder: named by its parent's hierarchy table.
Nid firstSubfolder(const DamagedCopy& copy) {
    const auto store = pst::messaging::MessageStore::open(copy.path());
    // Needs a sample whose top folder has at least one subfolder; front() on an empty list is
    // undefined.
    return store.ipmSubtree().subfolderIds().front();
}

// Finds `bytes` in the data blocks of a node and its subnodes and changes them there.
void editNodeBytes(DamagedCopy& copy, Nid nid, const std::vector<std::uint8_t>& bytes,
                   const std::function<void(std::vector<std::uint8_t>::iterator)>& edit) {
    std::vector<Bid> blocks;
    {
        // The block ids are collected in a scope of their own, so that the database is gone before
        // the copy is edited.
        const auto db = NodeDatabase::open(copy.path());
        const Node node = db->node(nid);
        blocks = node.dataBlockIds();
        for (const Node& sub : node.subnodes()) blocks.insert(blocks.end(), sub.dataBlockIds().begin(), sub.dataBlockIds().end());
    }
    bool found = false;
    // Each block is searched by itself, so bytes that run from one block into the next are not
    // found. The first match ends the search, and later repeats of the same bytes stay as they
    // are.
    for (const Bid bid : blocks) {
        if (found) break;
        copy.editBlock(bid, [&](std::vector<std::uint8_t>& data) {
            const auto at = std::search(data.begin(), data.end(), bytes.begin(), bytes.end());
            if (at == data.end()) return;
            edit(at);
            found = true;
        });
    }
    ASSERT_TRUE(found) << "the bytes are in no block of node " << nid;
}

// The first record of the name-to-id map made to name a GUID far past its GUID stream. The
// stream's first records are looked for together: the map's hash buckets repeat single records.
void nameMapGuidPastItsStream(DamagedCopy& copy) {
    std::vector<std::uint8_t> records;
    {
        const auto db = NodeDatabase::open(copy.path());
        const auto entries = pst::ltp::PropertyContext(db->node(kNidNameToIdMap)).get(pst::messaging::tag::kNameidStreamEntry);
        // The 32 bytes are four records of 8 bytes, enough to tell the stream from a hash bucket
        // that holds one of them.
        ASSERT_TRUE(entries && entries->bytes.size() >= 32);
        records.assign(entries->bytes.begin(), entries->bytes.begin() + 32);
    }
    editNodeBytes(copy, kNidNameToIdMap, records, [](auto at) {
        // Bytes 4 and 5 hold the GUID index in their upper 15 bits; the lowest bit, which tells a
        // string name from a numeric one, is kept. The pair becomes 0xFFFE or 0xFFFF, which is
        // index 0x7FFF either way.
        at[4] = static_cast<std::uint8_t>(0xFE | (at[4] & 1));
        at[5] = 0xFF;
    });
}

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct DamageCase {
    const char* name;
    const char* sample;
    std::function<void(DamagedCopy&, const Facts&)> damage;
    const char* expected;  // words of one problem line
};

// Cases that expect a CRC failure write bytes and leave the old CRC in place; the others seal what
// they change. XOR with 0x40 changes any byte, while the fixed 0x5A needs a different byte in the
// sample. Literal offsets such as 488, 8 and 18 are those of Unicode files, so such cases need a
// Unicode sample. In the last case 0x30000 is the 196608 of the expected text, and 271360 belongs
// to that sample's header.
const DamageCase kCases[] = {
    {"FlippedByteInABlock", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) { c.writeAt(f.storeBlock.offset + 5, {static_cast<std::uint8_t>(c.readAt(f.storeBlock.offset + 5, 1)[0] ^ 0x40)}); },
     "fails its CRC"},
    {"FlippedByteInAnAnsiBlock", "pstsdk-test_ansi.pst",
     [](DamagedCopy& c, const Facts& f) { c.writeAt(f.storeBlock.offset + 5, {static_cast<std::uint8_t>(c.readAt(f.storeBlock.offset + 5, 1)[0] ^ 0x40)}); },
     "fails its CRC"},
    {"FlippedByteInAPage", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) { c.writeAt(f.header.nbtRoot.ib + 3, {0x5A}); },
     "(node B-tree) fails its CRC"},
    {"KeysOutOfOrder", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         // Key 0 leads to the leftmost leaf, where the first two entries change places; the leaf
         // must have at least two.
         editLeaf(c, f, PageType::NodeBTree, 0, [](std::vector<std::uint8_t>& page, std::size_t size) {
             std::swap_ranges(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(size), page.begin() + static_cast<std::ptrdiff_t>(size));
         });
     },
     "has keys out of order"},
    {"BTreeCycle", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         auto root = c.readAt(f.header.nbtRoot.ib, kBTreePageSize);
         // Byte 491 is the level. In a leaf the fields written below would not be a child's BID
         // and offset.
         ASSERT_GT(root[488 + 3], 0) << "a branch page";
         // The first branch keeps its key in bytes 0 to 7, but its child becomes the root page
         // itself. The BID is changed along with the offset, so that the reference agrees with the
         // page it leads to.
         pst::util::putLe(root, 8, f.header.nbtRoot.bid, 8);
         pst::util::putLe(root, 16, f.header.nbtRoot.ib, 8);
         writePageTrailer(root, true, PageType::NodeBTree, f.header.nbtRoot);
         c.writeAt(f.header.nbtRoot.ib, root);
     },
     "is reached a second time (a cycle or a shared page)"},
    {"SubnodeTreeCycle", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts&) { subnodeOntoAnSLBlock(c, 2); },
     "is reached again from inside its own subnode tree (a cycle)"},
    {"SubnodeDataIsAnSLBlock", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts&) { subnodeOntoAnSLBlock(c, 1); },
     "is not a data tree block"},
    {"AMapBitOfAUsedBlockCleared", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) { clearAMapBit(c, f, f.storeBlock.offset); },
     "is not marked allocated in the AMap at 0x4400"},
    {"AnsiAMapBitOfAUsedBlockCleared", "pstsdk-test_ansi.pst",
     [](DamagedCopy& c, const Facts& f) { clearAMapBit(c, f, f.storeBlock.offset); },
     "is not marked allocated in the AMap at 0x4400"},
    {"OverlappingBlocks", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         editLeaf(c, f, PageType::BlockBTree, f.storeBlock.bid, [&](std::vector<std::uint8_t>& page, std::size_t size) {
             const std::size_t at = leafIndexOf(page, f, f.storeBlock.bid) * size;
             // Both values are byte positions in the page: if the block is entry 3 of 24 bytes, at
             // is 72 and other is 0; if it is entry 0, entry 1 lends its offset. Bytes 8 to 15 of
             // an entry are the block's place in the file, so both entries then claim the same
             // bytes.
             const std::size_t other = at == 0 ? size : 0;  // another block's offset
             std::copy_n(page.begin() + static_cast<std::ptrdiff_t>(other + 8), 8, page.begin() + static_cast<std::ptrdiff_t>(at + 8));
         });
     },
     "overlaps block"},
    {"BlockOverlapsAPage", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         editLeaf(c, f, PageType::BlockBTree, f.storeBlock.bid, [&](std::vector<std::uint8_t>& page, std::size_t size) {
             // The block's entry now gives the place of the node B-tree's root page, which is in
             // use.
             pst::util::putLe(page, leafIndexOf(page, f, f.storeBlock.bid) * size + 8, f.header.nbtRoot.ib, 8);
         });
     },
     ": overlaps page"},
    {"BlockListedTwice", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         editLeaf(c, f, PageType::BlockBTree, f.storeBlock.bid, [](std::vector<std::uint8_t>& page, std::size_t size) {
             std::copy_n(page.begin(), 8, page.begin() + static_cast<std::ptrdiff_t>(size));  // entry 1 takes entry 0's BID
         });
     },
     "is listed twice in the block B-tree"},
    {"ReferenceCountTooLow", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         editLeaf(c, f, PageType::BlockBTree, f.storeBlock.bid, [&](std::vector<std::uint8_t>& page, std::size_t size) {
             // The reference count is the 2 bytes at offset 18 of an entry; the references
             // themselves stay, so the count no longer matches them.
             pst::util::putLe(page, leafIndexOf(page, f, f.storeBlock.bid) * size + 18, 0, 2);
         });
     },
     "times but its reference count is 0"},
    {"DamagedHeap", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) { c.editBlock(f.storeBlock.bid, [](std::vector<std::uint8_t>& d) { d[0] = d[1] = 0xFF; }); },
     "node 0x21: the heap of node 0x21 has its page map outside block 0"},
    {"RowIndexNamesAnotherRow", "aspose-PersonalStorageFile.pst",
     [](DamagedCopy& c, const Facts&) { swapRowIndexRecords(c); },
     "the row index entry for row id"},
    {"RowIndexNamesARowTwice", "aspose-PersonalStorageFile.pst",
     [](DamagedCopy& c, const Facts&) { swapRowIndexRecords(c, true); },
     "a second time"},
    {"NodeBTreeEmptied", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts& f) {
         auto root = c.readAt(f.header.nbtRoot.ib, kBTreePageSize);
         // Only the count becomes 0; the old entries remain behind it as unused bytes. With the
         // page sealed again, the tree reads as empty and not as damaged.
         root[488] = 0;
         writePageTrailer(root, true, PageType::NodeBTree, f.header.nbtRoot);
         c.writeAt(f.header.nbtRoot.ib, root);
     },
     "node 0x21: every store has it, but it is not in the node B-tree"},
    {"FolderTheHierarchyNamesIsMissing", "aspose-source.pst",
     [](DamagedCopy& c, const Facts& f) { removeNodeEntry(c, f, firstSubfolder(c)); },
     "its row names node"},
    {"NameMapGuidPastItsStream", "aspose-source.pst",
     [](DamagedCopy& c, const Facts&) { nameMapGuidPastItsStream(c); },
     "node 0x61: the name-to-id map names GUID"},
    {"Truncated", "pstsdk-sample1.pst",
     [](DamagedCopy& c, const Facts&) { c.truncate(0x30000); },
     "header: the file is 196608 bytes long but its header says 271360 (the file is cut short)"},
};

class CheckDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(CheckDamage, IsFoundAndNamed) {
    DamagedCopy copy(GetParam().sample);
    // The facts are an argument of the call, so they are read before the damage function starts.
    GetParam().damage(copy, factsOf(copy));
    const CheckReport report = checkFile(copy.path());
    EXPECT_FALSE(report.sound());
    std::string lines;
    // One change can cause several problems, so the expected words may stand in any of the lines,
    // and further lines do not fail the test.
    for (const auto& problem : report.problems) lines += problem.text + "\n";
    EXPECT_NE(lines.find(GetParam().expected), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckDamage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamageCase>& test) { return std::string(test.param.name); });

}  // namespace

// Only the first problems are kept; the rest are still counted.
TEST(CheckDamageReport, KeepsTheFirstProblemsAndCountsTheRest) {
    DamagedCopy copy("aspose-source.pst");
    copy.truncate(0x20000);
    const CheckReport all = checkFile(copy.path());
    // There must be more problems than the limit of 2 used below, or nothing would be dropped and
    // the test would show nothing.
    ASSERT_GT(all.total(), 3u);
    const CheckReport few = checkFile(copy.path(), {2, std::nullopt});
    ASSERT_EQ(few.problems.size(), 2u);
    // The total goes by problems found, not kept, so the limit must not change it.
    EXPECT_EQ(few.total(), all.total());
    // The same first problem in both runs shows that the limit drops from the end of the list.
    EXPECT_EQ(few.problems[0].text, all.problems[0].text);
}
