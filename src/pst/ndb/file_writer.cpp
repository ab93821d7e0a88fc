#include "pst/ndb/file_writer.h"

#include <algorithm>
#include <random>
#include <string>
#include <unordered_set>

#include "pst/error.h"
#include "pst/ndb/block.h"
#include "pst/ndb/block_writer.h"
#include "pst/ndb/btree_builder.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/density_list_writer.h"
#include "pst/ndb/header_writer.h"
#include "pst/util/utf8_path.h"

namespace pst::ndb {

namespace {

// Outlook counts one reference for the BBT and one for the block's one user.
constexpr std::uint16_t kBlockRefCount = 2;
// BBT leaf pages written together as blocks come.
constexpr std::size_t kLeafPagesPerBatch = 64;
// NID indexes below this are left to the well-known nodes of a store.
constexpr Nid kFirstFreeNidIndex = 0x400;
constexpr Nid kMaxNidIndex = (Nid{1} << 27) - 1;
// A subnode tree named twice in one node would be copied twice at every level below; in a damaged
// file that makes a loop, or work that doubles with each level.
void visitSubnodeTree(const Node& node, std::unordered_set<Bid>& seen) {
    if (node.subnodeBid() != 0 && !seen.insert(bidKey(node.subnodeBid())).second)
        throw Error(Status::Corrupt, "The subnode tree of node " + std::to_string(node.nid()) + " is named twice");
}

std::uint64_t limitOf(const WriteFormat& format, const FileWriterOptions& options) {
    const std::uint64_t own = format.maxFileSize();
    return options.maxFileSize == 0 ? own : std::min(own, options.maxFileSize);
}

// Checked before the file is created, so that a refused option leaves nothing behind.
CryptMethod checkedCrypt(CryptMethod crypt) {
    if (static_cast<std::uint8_t>(crypt) > 2) {
        throw Error(Status::InvalidArgument, "Unknown block encoding " + std::to_string(static_cast<int>(crypt)));
    }
    return crypt;
}

std::uint32_t randomUnique() {
    std::random_device device;
    return device();
}

}  // namespace

FileWriter::FileWriter(const std::filesystem::path& path, const FileWriterOptions& options)
    : format_{options.unicode},
      crypt_(checkedCrypt(options.crypt)),
      file_(path, options.ownerOnly),
      space_(format_, file_, limitOf(format_, options)) {
    nextNidIndex_.fill(kFirstFreeNidIndex);
}

FileWriter::~FileWriter() {
    if (closed_) return;
    try {
        discard();
    } catch (...) {
        // Nothing sensible is left to do about a file that cannot even be removed.
    }
}

void FileWriter::requireOpen() const {
    if (closed_) throw Error(Status::InvalidArgument, "The file " + util::utf8Of(path()) + " is already closed");
}

Bid FileWriter::newBid(bool internal) {
    const Bid bid = nextBid_ | (internal ? 0x2 : 0x0);
    nextBid_ += 4;
    return bid;
}

std::uint64_t FileWriter::closingRoom(std::size_t pendingBlocks, std::size_t nodes) const {
    const std::size_t perLeaf = btreePageCapacity(format_, format_.btBlockEntrySize());
    const std::size_t leafPages = (pendingBlocks + perLeaf - 1) / perLeaf;
    // The branch levels over every leaf page: a tree with an entry per leaf page.
    const std::uint64_t branchPages =
        btreePageCount(format_, bbtLeafPages_.size() + leafPages + 1, format_.btBranchEntrySize());
    const std::uint64_t pages = leafPages + 1 + branchPages +
                                btreePageCount(format_, nodes, format_.btNodeEntrySize()) + 1;
    const std::uint64_t bytes = pages * kPageSize;
    // Each range the pages run into starts with up to four map pages.
    const std::uint64_t ranges = bytes / (kAMapCoverage - 4 * kPageSize) + 1;
    return bytes + ranges * 4 * kPageSize;
}

Bid FileWriter::storeBlock(std::span<const std::uint8_t> stored, Bid bid) {
    return storeBlock(stored, bid, crc32(stored));
}

Bid FileWriter::storeBlock(std::span<const std::uint8_t> stored, Bid bid, std::uint32_t crc,
                           const BlockRecode* recode) {
    const auto size = static_cast<std::uint16_t>(stored.size());
    const std::size_t footprint = blockFootprint(format_, size);
    const std::uint64_t ib =
        space_.allocate(footprint, kBlockAlignment, closingRoom(pendingBlocks_.size() + 1, nodes_.sizeBound()));
    // The bytes go out as they are, then the zero padding and the trailer: no copy of the block.
    std::array<std::uint8_t, kBlockAlignment + blockTrailerSize(true)> tail{};
    const std::span<std::uint8_t> padded(tail.data(), footprint - size);
    writeBlockTrailer(padded, format_.unicode, BlockEntry{bid, ib, size, 0}, crc);
    if (recode) {
        BlockRecode placed = *recode;
        placed.storedSize = size;
        const std::size_t trailerAt = footprint - format_.blockTrailerSize();
        placed.crcAt = static_cast<std::uint32_t>(trailerAt + trailerCrcOffset(format_.unicode));
        file_.writeRecoded(ib, stored, padded, placed);
    } else {
        file_.write(ib, stored);
        file_.write(ib + size, padded);
    }
    pendingBlocks_.push_back({bid, ib, size, kBlockRefCount});
    // Leaf pages go out in batches, so that the alignment they need costs little; not while
    // blocks may still be taken back, since the pages would take space after theirs.
    if (!undoable_ && pendingBlocks_.size() >= kLeafPagesPerBatch * btreePageCapacity(format_, format_.btBlockEntrySize())) {
        writePendingBlockEntries();
    }
    return bid;
}

FileWriter::UndoMark FileWriter::startUndoable() {
    requireOpen();
    undoable_ = true;
    return {pendingBlocks_.size(), space_.mark()};
}

void FileWriter::undo(const UndoMark& mark) {
    undoable_ = false;
    if (mark.pendingBlocks <= pendingBlocks_.size())
        pendingBlocks_.erase(pendingBlocks_.begin() + static_cast<std::ptrdiff_t>(mark.pendingBlocks), pendingBlocks_.end());
    space_.rollBack(mark.space);
}

void FileWriter::endUndoable() {
    undoable_ = false;
    if (pendingBlocks_.size() >= kLeafPagesPerBatch * btreePageCapacity(format_, format_.btBlockEntrySize())) {
        writePendingBlockEntries();
    }
}

PageSink FileWriter::pageSink() {
    return {[this] {
                // The room these pages take was kept free by every block write before them.
                const std::uint64_t ib = space_.allocate(kPageSize, kPageSize, 0);
                return Bref{nextPageBid_++, ib};
            },
            [this](const Bref& at, std::span<const std::uint8_t> page) { file_.write(at.ib, page); }};
}

void FileWriter::writePendingBlockEntries() {
    if (pendingBlocks_.empty()) return;
    const BTreeLeaves leaves{
        pendingBlocks_.size(), format_.btBlockEntrySize(),
        [this](std::size_t i) { return pendingBlocks_[i].bid; },
        [this](std::size_t i, std::span<std::uint8_t> out) { putBlockEntry(format_, out, pendingBlocks_[i]); }};
    const auto pages = writeLeafPages(format_, kPageBbt, leaves, pageSink());
    bbtLeafPages_.insert(bbtLeafPages_.end(), pages.begin(), pages.end());
    pendingBlocks_.clear();
}

Bid FileWriter::writeBlock(std::span<const std::uint8_t> data) {
    requireOpen();
    if (data.size() > format_.maxBlockData()) {
        throw Error(Status::InvalidArgument, "A block holds at most " +
                                                 std::to_string(format_.maxBlockData()) + " bytes, not " +
                                                 std::to_string(data.size()));
    }
    const Bid bid = newBid(false);
    if (crypt_ == CryptMethod::None) return storeBlock(data, bid);
    recoded_.assign(data.begin(), data.end());
    encodeBlock(recoded_, crypt_, bid);
    return storeBlock(recoded_, bid);
}

Bid FileWriter::copyStoredBlock(const NodeDatabase::LentBlock& block, CryptMethod sourceCrypt, Bid sourceBid) {
    requireOpen();
    if (block.bytes.size() > format_.maxBlockData()) {
        throw Error(Status::InvalidArgument, "A stored block of " + std::to_string(block.bytes.size()) +
                                                 " bytes does not fit in a block of this file");
    }
    const Bid bid = newBid(false);
    // The cyclic encoding is keyed by the BID, which changes; the others can be kept as they
    // are, and so can their CRC.
    if (block.asStored && sourceCrypt == crypt_ && crypt_ != CryptMethod::Cyclic) {
        return storeBlock(block.bytes, bid, block.storedCrc);
    }
    const BlockRecode recode{block.asStored ? sourceCrypt : CryptMethod::None, sourceBid, crypt_, bid};
    return storeBlock(block.bytes, bid, 0, &recode);
}

Bid FileWriter::writeInternalBlock(const std::vector<std::uint8_t>& body) {
    return storeBlock(body, newBid(true));  // internal blocks are never encoded
}

Bid FileWriter::writeNodeData(std::span<const std::uint8_t> data) {
    std::vector<std::vector<std::uint8_t>> blocks;
    const std::size_t step = format_.maxBlockData();
    for (std::size_t at = 0; at < data.size(); at += step) {
        const auto part = data.subspan(at, std::min(step, data.size() - at));
        blocks.emplace_back(part.begin(), part.end());
    }
    return writeNodeBlocks(blocks);
}

Bid FileWriter::writeNodeBlocks(const std::vector<std::vector<std::uint8_t>>& blocks) {
    requireOpen();
    if (blocks.empty()) return writeBlock({});
    if (blocks.size() == 1) return writeBlock(blocks.front());
    std::uint64_t total = 0;
    std::vector<std::uint64_t> sizes;
    for (const auto& block : blocks) {
        total += block.size();
        sizes.push_back(block.size());
    }
    requireNodeFits(blocks.size(), total);
    std::vector<Bid> leaves;
    leaves.reserve(blocks.size());
    for (const auto& block : blocks) leaves.push_back(writeBlock(block));
    return writeDataTree(leaves, total, sizes);
}

void FileWriter::requireNodeFits(std::size_t blocks, std::uint64_t total) const {
    const std::size_t perX = format_.xblockMaxEntries();
    if (blocks > perX * perX || total > UINT32_MAX) {
        throw Error(Status::TooLarge, "Node data of " + std::to_string(total) +
                                          " bytes is more than one node can hold");
    }
}

Bid FileWriter::writeDataTreeOver(const std::vector<Bid>& leaves, const std::vector<std::uint64_t>& sizes) {
    requireOpen();
    if (leaves.empty()) return writeBlock({});
    if (leaves.size() == 1) return leaves.front();
    std::uint64_t total = 0;
    for (const auto size : sizes) total += size;
    requireNodeFits(leaves.size(), total);
    return writeDataTree(leaves, total, sizes);
}

// One XBLOCK over the data blocks, or an XXBLOCK over XBLOCKs when one XBLOCK cannot list them all.
Bid FileWriter::writeDataTree(const std::vector<Bid>& leaves, std::uint64_t total,
                              const std::vector<std::uint64_t>& sizes) {
    const std::size_t perX = format_.xblockMaxEntries();
    if (leaves.size() <= perX) {
        return writeInternalBlock(buildXBlock(format_, 1, static_cast<std::uint32_t>(total), leaves));
    }
    std::vector<Bid> xblocks;
    for (std::size_t first = 0; first < leaves.size(); first += perX) {
        const std::size_t count = std::min(perX, leaves.size() - first);
        std::uint64_t part = 0;
        for (std::size_t i = first; i < first + count; ++i) part += sizes[i];
        const std::span<const Bid> children(leaves.data() + first, count);
        xblocks.push_back(writeInternalBlock(
            buildXBlock(format_, 1, static_cast<std::uint32_t>(part), children)));
    }
    return writeInternalBlock(buildXBlock(format_, 2, static_cast<std::uint32_t>(total), xblocks));
}

Bid FileWriter::writeSubnodeTree(std::vector<SubnodeEntry> entries) {
    requireOpen();
    if (entries.empty()) return 0;
    std::sort(entries.begin(), entries.end(),
              [](const SubnodeEntry& a, const SubnodeEntry& b) { return a.nid < b.nid; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].nid == entries[i - 1].nid) {
            throw Error(Status::InvalidArgument, "Two subnodes share the NID " + std::to_string(entries[i].nid));
        }
    }
    const std::size_t perLeaf = format_.subnodeLeafMaxEntries();
    if (entries.size() <= perLeaf) return writeInternalBlock(buildSubnodeLeaf(format_, entries));
    if (entries.size() > perLeaf * format_.subnodeBranchMaxEntries()) {
        throw Error(Status::TooLarge, std::to_string(entries.size()) + " subnodes are more than one node can hold");
    }
    std::vector<SubnodeBranchEntry> branch;
    for (std::size_t first = 0; first < entries.size(); first += perLeaf) {
        const std::size_t count = std::min(perLeaf, entries.size() - first);
        const std::span<const SubnodeEntry> part(entries.data() + first, count);
        branch.push_back({entries[first].nid, writeInternalBlock(buildSubnodeLeaf(format_, part))});
    }
    return writeInternalBlock(buildSubnodeBranch(format_, branch));
}

NodeRefs FileWriter::writeNode(const NodeContent& content) {
    NodeRefs refs;
    refs.dataBid = writeNodeBlocks(content.blocks);
    std::vector<SubnodeEntry> entries;
    entries.reserve(content.subnodes.size());
    for (const auto& sub : content.subnodes) {
        const NodeRefs child = sub.storedData ? copyNodeData(*sub.storedData) : writeNode(sub.content);
        entries.push_back({sub.nid, child.dataBid, child.subnodeBid});
    }
    refs.subnodeBid = writeSubnodeTree(std::move(entries));
    return refs;
}

FileWriter::CopiedBlocks FileWriter::copyDataBlocks(const Node& source) {
    const NodeDatabase& db = *source.database();
    const auto crypt = static_cast<CryptMethod>(db.cryptMethod());
    CopiedBlocks copied;
    copied.sizes.reserve(source.dataBlockIds().size());
    copied.leaves.reserve(source.dataBlockIds().size());
    for (const Bid bid : source.dataBlockIds()) {
        // Taken from where the source has it (read for the message's check, or ahead), without a copy.
        db.lendBlock(bid, [&](const NodeDatabase::LentBlock& block) {
            copied.sizes.push_back(block.bytes.size());
            copied.leaves.push_back(copyStoredBlock(block, crypt, bid));
        });
    }
    return copied;
}

NodeRefs FileWriter::copyNodeData(const Node& source) {
    requireOpen();
    const auto copied = copyDataBlocks(source);
    std::uint64_t total = 0;
    for (const auto size : copied.sizes) total += size;
    source.requireSize(total);
    return {writeDataTreeOver(copied.leaves, copied.sizes), 0};
}

NodeRefs FileWriter::copyNode(const Node& source) {
    std::unordered_set<Bid> seen;
    return copyNode(source, seen);
}

NodeRefs FileWriter::copyNode(const Node& source, std::unordered_set<Bid>& seen) {
    requireOpen();
    const NodeDatabase& db = *source.database();
    if (db.unicode() != format_.unicode)
        throw Error(Status::InvalidArgument, "Blocks are copied as stored only between files of one format");
    visitSubnodeTree(source, seen);
    const auto copied = copyDataBlocks(source);
    NodeRefs refs;
    refs.dataBid = writeDataTreeOver(copied.leaves, copied.sizes);

    std::vector<SubnodeEntry> entries;
    for (const Node& sub : source.subnodes()) {
        const NodeRefs child = copyNode(sub, seen);
        entries.push_back({sub.nid(), child.dataBid, child.subnodeBid});
    }
    refs.subnodeBid = writeSubnodeTree(std::move(entries));
    return refs;
}

Footprint FileWriter::blocksFootprint(const std::vector<std::vector<std::uint8_t>>& blocks) const {
    if (blocks.empty()) return {blockFootprint(format_, 0), 1, 0};  // an empty node has one empty block
    Footprint data = dataTreeFootprint(format_, blocks.size());
    for (const auto& block : blocks) data += {blockFootprint(format_, block.size()), 1, 0};
    return data;
}

Footprint FileWriter::footprint(const NodeContent& content) const {
    Footprint node = blocksFootprint(content.blocks) + subnodeTreeFootprint(format_, content.subnodes.size());
    for (const auto& sub : content.subnodes)
        node += sub.storedData ? storedDataFootprint(*sub.storedData) : footprint(sub.content);
    return node;
}

// The node's data blocks, as stored, under a data tree of their own.
Footprint FileWriter::storedDataFootprint(const Node& source) const {
    const std::uint64_t leaves = source.blockCount();
    if (leaves == 0) return {blockFootprint(format_, 0), 1, 0};
    return dataBlocksFootprint(format_, leaves, source.size()) + dataTreeFootprint(format_, leaves);
}

Footprint FileWriter::copiedFootprint(const Node& source) const {
    std::unordered_set<Bid> seen;
    return copiedFootprint(source, seen);
}

Footprint FileWriter::copiedFootprint(const Node& source, std::unordered_set<Bid>& seen) const {
    visitSubnodeTree(source, seen);
    const auto subnodes = source.subnodes();
    Footprint node = storedDataFootprint(source) + subnodeTreeFootprint(format_, subnodes.size());
    for (const Node& sub : subnodes) node += copiedFootprint(sub, seen);
    return node;
}

// Blocks never cross the end of an AMap range and each range starts with up to four map pages:
// every range the writes enter loses those pages and at most one block's room. A batch of BBT
// leaf pages may go out on the way, aligned to a page. Then come the B-trees of close().
std::uint64_t FileWriter::closedSizeBound(const Footprint& more) const {
    constexpr std::uint64_t kRangeLoss = 4 * kPageSize + kMaxBlockOnDisk;
    const std::uint64_t ranges = more.bytes / (kAMapCoverage - kRangeLoss) + 1;
    const std::uint64_t blocks = pendingBlocks_.size() + more.blocks;
    const std::uint64_t batches = blocks / (kLeafPagesPerBatch * btreePageCapacity(format_, format_.btBlockEntrySize())) + 1;
    const std::uint64_t end = space_.end() + more.bytes + ranges * kRangeLoss + batches * kPageSize;
    return closedFileSize(end + closingRoom(blocks, nodes_.sizeBound() + more.nodes));
}

void FileWriter::putNode(Nid nid, Bid dataBid, Bid subnodeBid, Nid parentNid) {
    requireOpen();
    space_.requireRoom(closingRoom(pendingBlocks_.size(), nodes_.sizeBound() + 1));
    nodes_.put(NodeEntry{nid, dataBid, subnodeBid, parentNid});
    auto& next = nextNidIndex_[nid & 0x1F];
    next = std::max(next, nidIndex(nid) + 1);
}

void FileWriter::removeNode(Nid nid) {
    requireOpen();
    nodes_.remove(nid);
}

Nid FileWriter::allocateNid(NidType type) {
    auto& next = nextNidIndex_[static_cast<std::size_t>(type)];
    if (next > kMaxNidIndex) {
        throw Error(Status::TooLarge, "No NID of type " + std::to_string(static_cast<int>(type)) + " is left");
    }
    return makeNid(type, next++);
}

// The NBT's leaf pages a batch at a time as the node table gives its entries, then its branches.
Bref FileWriter::writeNodeBTree(const PageSink& sink) {
    const std::size_t batch = kLeafPagesPerBatch * btreePageCapacity(format_, format_.btNodeEntrySize());
    std::vector<NodeEntry> entries;
    std::vector<BTreeChild> leafPages;
    auto writeEntries = [&] {
        const BTreeLeaves leaves{
            entries.size(), format_.btNodeEntrySize(), [&](std::size_t i) { return std::uint64_t{entries[i].nid}; },
            [&](std::size_t i, std::span<std::uint8_t> out) { putNodeEntry(format_, out, entries[i]); }};
        const auto pages = writeLeafPages(format_, kPageNbt, leaves, sink);
        leafPages.insert(leafPages.end(), pages.begin(), pages.end());
        entries.clear();
    };
    nodes_.forEach([&](const NodeEntry& entry) {
        entries.push_back(entry);
        if (entries.size() == batch) writeEntries();
    });
    if (!entries.empty() || leafPages.empty()) writeEntries();
    return writeBranchLevels(format_, kPageNbt, std::move(leafPages), sink);
}

void FileWriter::close() {
    requireOpen();
    const PageSink sink = pageSink();
    Header header;
    writePendingBlockEntries();
    if (bbtLeafPages_.empty()) {  // no blocks at all: one empty leaf page
        const BTreeLeaves none{0, format_.btBlockEntrySize(), {}, {}};
        bbtLeafPages_ = writeLeafPages(format_, kPageBbt, none, sink);
    }
    header.bbtRoot = writeBranchLevels(format_, kPageBbt, std::move(bbtLeafPages_), sink);
    header.nbtRoot = writeNodeBTree(sink);
    space_.finish();
    const Bid densityBid = nextPageBid_++;
    file_.write(kDensityListOffset, buildDensityList(format_, space_.summaries(), densityBid));

    header.unicode = format_.unicode;
    header.version = format_.unicode ? kVersionUnicode : kVersionAnsi;
    header.clientVersion = kClientVersion;
    header.platformCreate = 1;
    header.platformAccess = 1;
    header.nextBid = nextBid_;
    header.nextPageBid = nextPageBid_;
    header.unique = randomUnique();
    header.nextNid = nextNidIndex_;
    header.fileEof = space_.fileSize();
    header.lastAMap = space_.lastAMapOffset();
    header.amapFree = space_.freeBytes();
    header.pmapFree = 0;
    header.amapValid = kAMapValid;
    header.cryptMethod = static_cast<std::uint8_t>(crypt_);
    // Everything the header points to is on disk before the header makes the file a store.
    file_.sync();
    file_.write(0, buildHeader(header));
    file_.sync();
    file_.close();
    closed_ = true;
}

void FileWriter::discard() {
    closed_ = true;
    file_.discard();
}

}  // namespace pst::ndb
