#include "pst/ndb/node_database.h"

#include <algorithm>
#include <unordered_set>

#include "pst/error.h"
#include "pst/ndb/block.h"
#include "pst/ndb/block_cache.h"
#include "pst/ndb/compressed_block.h"
#include "pst/ndb/encoding.h"
#include "pst/ndb/file_reader.h"
#include "pst/ndb/internal_blocks.h"
#include "pst/ndb/node_prefetch.h"
#include "pst/ndb/page.h"
#include "pst/ndb/read_ahead.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

using util::hex;

// Each B-tree's own slot in what the database keeps per tree: 0 for the NBT, 1 for the BBT.
std::size_t treeIndex(std::uint8_t pageType) {
    return pageType == static_cast<std::uint8_t>(PageType::BlockBTree) ? 1 : 0;
}

// Enough for the blocks of the B-trees' neighbours and of the heaps and tables of the messages a
// copy has opened but not yet copied.
constexpr std::size_t kBlockCacheBytes = 8u << 20;
// Counted as the pages' size on disk: about half of what they take parsed. Enough for most
// of both B-trees of a store of a few GB, whose folders' copies each walk much of the BBT again.
constexpr std::size_t kPageCacheBytes = 16u << 20;
constexpr std::uint8_t kMaxTreeLevel = 8;       // far above what any store needs
constexpr std::uint64_t kMaxInflateRatio = 1032;  // the most deflate can shrink data

[[noreturn]] void damaged(const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: " + problem);
}

// The branch whose subtree may hold `key`: the last one whose first key is not above it.
template <typename Branches, typename KeyOf>
const typename Branches::value_type* branchFor(const Branches& branches, std::uint64_t key, KeyOf keyOf) {
    auto after = std::upper_bound(branches.begin(), branches.end(), key,
                                  [&](std::uint64_t k, const auto& b) { return k < keyOf(b); });
    return after == branches.begin() ? nullptr : &*std::prev(after);
}

[[noreturn]] void brokenLevels(Bref ref) {
    damaged("page " + hex(ref.bid) + " at offset " + hex(ref.ib) + " breaks the levels of its B-tree");
}

void checkChildLevel(std::uint8_t parent, std::uint8_t child, const std::string& where) {
    if (child + 1 != parent) damaged(where + " breaks the levels of its B-tree");
}

}  // namespace

// ---- Node -------------------------------------------------------------------------------------

Node::Node(std::shared_ptr<const NodeDatabase> db, Nid nid, Nid parent, Bid dataBid, Bid subnodeBid)
    : db_(std::move(db)), nid_(nid), parent_(parent), dataBid_(dataBid), subnodeBid_(subnodeBid) {
    std::uint64_t size = 0;
    leaves_ = std::make_shared<const std::vector<Bid>>(db_->dataLeaves(dataBid, size));
    size_ = size;
    if (subnodeBid != 0) subnodes_ = std::make_shared<Subnodes>();
}

std::size_t Node::blockCount() const { return leaves_->size(); }

std::shared_ptr<const std::vector<std::uint8_t>> Node::sharedBlock(std::size_t i) const {
    if (i >= leaves_->size()) {
        throw Error(Status::InvalidArgument, "Node " + hex(nid_) + " has no data block " + std::to_string(i));
    }
    return db_->loadBlock((*leaves_)[i]);
}

std::vector<std::uint8_t> Node::block(std::size_t i) const { return *sharedBlock(i); }

std::vector<std::uint8_t> Node::read() const {
    std::vector<std::uint8_t> out;
    // Bounded by the file's size (see dataLeaves); compressed data grows as it is inflated.
    out.reserve(static_cast<std::size_t>(std::min(size_, db_->fileSize())));
    for (Bid bid : *leaves_) {
        const auto bytes = db_->loadBlock(bid);
        if (bytes->size() > size_ - out.size()) break;
        out.insert(out.end(), bytes->begin(), bytes->end());
    }
    requireSize(out.size());
    return out;
}

void Node::requireSize(std::uint64_t bytes) const {
    if (bytes != size_) {
        damaged("the data of node " + hex(nid_) + " is " + std::to_string(bytes) +
                " bytes long but its data tree says " + std::to_string(size_));
    }
}

std::optional<Node> Node::subnode(Nid nid) const {
    if (subnodeBid_ == 0) return std::nullopt;
    const auto entry = db_->findSubnode(subnodeBid_, nid);
    if (!entry) return std::nullopt;
    return db_->makeNode(entry->nid, 0, entry->dataBid, entry->subnodeBid);
}

std::vector<Nid> Node::subnodeIds() const {
    std::vector<SubnodeEntry> entries;
    if (subnodeBid_ != 0) db_->collectSubnodes(subnodeBid_, entries);
    std::vector<Nid> ids;
    ids.reserve(entries.size());
    for (const auto& e : entries) ids.push_back(e.nid);
    return ids;
}

std::vector<Node> Node::subnodes() const {
    if (!subnodes_) return {};
    std::lock_guard lock(subnodes_->mutex);
    if (subnodes_->nodes) return *subnodes_->nodes;  // never changed once read
    // A read that throws leaves the list unread, to be tried again.
    std::vector<SubnodeEntry> entries;
    db_->collectSubnodes(subnodeBid_, entries);
    std::vector<Node> nodes;
    nodes.reserve(entries.size());
    for (const auto& e : entries) nodes.push_back(db_->makeNode(e.nid, 0, e.dataBid, e.subnodeBid));
    subnodes_->nodes = std::move(nodes);
    return *subnodes_->nodes;
}

// ---- Opening ----------------------------------------------------------------------------------

NodeDatabase::NodeDatabase(std::unique_ptr<FileReader> file, const Header& header)
    : file_(std::move(file)),
      blockReads_(std::make_unique<ReadAhead>(*file_, ReadAhead::kGrowingChunks)),
      pageReads_{std::make_unique<ReadAhead>(*file_), std::make_unique<ReadAhead>(*file_)},
      header_(header),
      blocks_(std::make_unique<LruCache<LoadedBlock>>(kBlockCacheBytes)),
      pages_(std::make_unique<LruCache<BTreePage>>(kPageCacheBytes)),
      prefetch_(std::make_unique<NodePrefetch>([this](Nid nid) { return readAhead(nid); })) {}

NodeDatabase::~NodeDatabase() = default;

std::shared_ptr<NodeDatabase> NodeDatabase::open(const std::filesystem::path& path) {
    return open(std::make_unique<FileReader>(path));
}

std::shared_ptr<NodeDatabase> NodeDatabase::openForReading(const std::filesystem::path& path, BlockFinder findBlock) {
    auto db = open(path);
    db->lentBlocks_ = std::move(findBlock);
    return db;
}

std::shared_ptr<NodeDatabase> NodeDatabase::open(std::unique_ptr<FileReader> file) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(kHeaderReadSize, file->size())));
    file->read(0, bytes);
    const Header header = parseHeader(bytes);
    if (header.fileEof > file->size()) {
        throw Error(Status::Corrupt, "The file is damaged or incomplete: it is " + std::to_string(file->size()) +
                                         " bytes long but its header says " + std::to_string(header.fileEof));
    }
    return std::shared_ptr<NodeDatabase>(new NodeDatabase(std::move(file), header));
}

std::uint64_t NodeDatabase::fileSize() const { return file_->size(); }
std::size_t NodeDatabase::maxBlockData() const {
    return largePages() ? kMaxLargeBlockData : ndb::maxBlockData(unicode());
}
std::uint64_t NodeDatabase::cacheHits() const { return blocks_->hits() + pages_->hits(); }
std::uint64_t NodeDatabase::cacheMisses() const { return blocks_->misses() + pages_->misses(); }

// ---- Pages and the two B-trees -------------------------------------------------------------------

// Pages are checked once, when read, and kept parsed. The key includes the page type so that a
// page read as the wrong tree's page is checked (and refused) rather than found in the cache.
std::shared_ptr<const BTreePage> NodeDatabase::loadPage(Bref ref, std::uint8_t pageType) const {
    const std::uint64_t key = ref.ib ^ (static_cast<std::uint64_t>(pageType) << 56);
    if (auto cached = pages_->find(key)) return cached;
    const PageLayout layout = pageLayout(unicode(), largePages());
    std::vector<std::uint8_t> bytes(pageSize(layout));
    pageReads_[treeIndex(pageType)]->read(ref.ib, bytes);
    auto page = std::make_shared<const BTreePage>(parseBTreePage(bytes, layout, static_cast<PageType>(pageType), ref));
    pages_->insert(key, page, bytes.size());
    return page;
}

NodeDatabase::LastDescents& NodeDatabase::lastDescentsHere() const {
    return prefetch_->isItsThread() ? aheadDescents_ : lastDescents_;
}

// The leaf page that may hold `key`. A copy's look-ups follow each other closely, so the search
// starts from the deepest page of the tree's last descent whose key range holds the key (the
// leaf itself, mostly) rather than from the root.
std::shared_ptr<const BTreePage> NodeDatabase::leafFor(Bref root, std::uint8_t pageType, std::uint64_t key) const {
    LastDescent& last = lastDescentsHere()[treeIndex(pageType)];
    LastDescent::Step from;
    std::size_t held = 0;  // how many pages of the last descent, from the root, hold the key
    {
        std::lock_guard lock(last.mutex);
        while (held < last.count && last.steps[held].holds(key)) ++held;
        if (held > 0) {
            if (last.steps[held - 1].page->level == 0) return last.steps[held - 1].page;
            from = last.steps[held - 1];
        }
    }
    return descend(last, root, pageType, key, std::move(from), held);
}

// Goes down from `from` (or from the root when it holds no page) to the leaf, and keeps the pages
// passed as the tree's last descent below its first `held` ones. Each step must go exactly one
// level down, so a search ends after at most kMaxTreeLevel pages whatever the file says.
std::shared_ptr<const BTreePage> NodeDatabase::descend(LastDescent& last, Bref root, std::uint8_t pageType,
                                                       std::uint64_t key, LastDescent::Step from,
                                                       std::size_t held) const {
    // BIDs are compared without their reserved low bit; NIDs as they are.
    const bool blocks = pageType == static_cast<std::uint8_t>(PageType::BlockBTree);
    const auto keyOf = [blocks](const BTreePage::Branch& b) { return blocks ? bidKey(b.key) : b.key; };
    std::array<LastDescent::Step, kMaxTreeLevel + 1> taken;
    static_assert(taken.size() == std::tuple_size_v<decltype(LastDescent::steps)>);
    std::size_t takenCount = 0;
    if (!from.page) {
        from = {loadPage(root, pageType), 0, UINT64_MAX};
        if (from.page->level > kMaxTreeLevel) brokenLevels(root);
        taken[takenCount++] = from;
    }
    while (from.page->level > 0) {
        const auto& branches = from.page->branches;
        const auto* branch = branchFor(branches, key, keyOf);
        if (!branch) return nullptr;
        const std::uint64_t high = branch == &branches.back() ? from.high : keyOf(*(branch + 1));
        auto child = loadPage(branch->child, pageType);
        if (child->level + 1 != from.page->level) brokenLevels(branch->child);
        from = {std::move(child), keyOf(*branch), high};
        taken[takenCount++] = from;
    }
    std::lock_guard lock(last.mutex);
    last.count = held;
    for (std::size_t i = 0; i < takenCount; ++i) last.steps[last.count++] = std::move(taken[i]);
    return from.page;
}

std::optional<NodeEntry> NodeDatabase::findNodeEntry(Nid nid) const {
    const auto leaf = leafFor(header_.nbtRoot, static_cast<std::uint8_t>(PageType::NodeBTree), nid);
    if (!leaf) return std::nullopt;
    for (const auto& e : leaf->nodes) {
        if (e.nid == nid) return e;
    }
    return std::nullopt;
}

std::optional<BlockEntry> NodeDatabase::findBlock(Bid bid) const {
    if (lentBlocks_) return lentBlocks_(bid);
    const Bid key = bidKey(bid);
    auto find = [key](const BTreePage& leaf) -> std::optional<BlockEntry> {
        for (const auto& e : leaf.blocks) {
            if (bidKey(e.bid) == key) return e;
        }
        return std::nullopt;
    };
    const auto leaf = leafFor(header_.bbtRoot, static_cast<std::uint8_t>(PageType::BlockBTree), key);
    if (!leaf) return std::nullopt;
    return find(*leaf);
}

namespace {

// Visits every leaf page of a B-tree once; a page reached twice (a cycle or a shared subtree) is
// refused, so a hostile file can neither loop nor blow the walk up.
template <typename LoadPage, typename VisitLeaf>
void walkTree(Bref root, LoadPage load, VisitLeaf visitLeaf) {
    struct Pending {
        Bref ref;
        int level;
    };
    std::vector<Pending> stack{{root, -1}};
    std::unordered_set<std::uint64_t> seen;
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        if (!seen.insert(next.ref.ib).second) {
            damaged("page " + hex(next.ref.bid) + " at offset " + hex(next.ref.ib) + " is reached twice in its B-tree");
        }
        const auto loaded = load(next.ref);  // kept alive while its entries are used
        const BTreePage& page = *loaded;
        if (page.level > kMaxTreeLevel || (next.level >= 0 && page.level != next.level)) {
            damaged("page " + hex(next.ref.bid) + " at offset " + hex(next.ref.ib) + " breaks the levels of its B-tree");
        }
        if (page.level == 0) {
            visitLeaf(page);
            continue;
        }
        for (auto it = page.branches.rbegin(); it != page.branches.rend(); ++it) {
            stack.push_back({it->child, page.level - 1});
        }
    }
}

}  // namespace

void NodeDatabase::forEachNode(const std::function<void(Nid, Nid)>& visit) const {
    walkTree(
        header_.nbtRoot,
        [this](Bref ref) {
            return loadPage(ref, static_cast<std::uint8_t>(PageType::NodeBTree));
        },
        [&](const BTreePage& page) {
            for (const auto& e : page.nodes) visit(e.nid, e.parentNid);
        });
}

void NodeDatabase::forEachBlock(const std::function<void(const BlockEntry&)>& visit) const {
    walkTree(
        header_.bbtRoot,
        [this](Bref ref) {
            return loadPage(ref, static_cast<std::uint8_t>(PageType::BlockBTree));
        },
        [&](const BTreePage& page) {
            for (const auto& e : page.blocks) visit(e);
        });
}

// ---- Nodes ------------------------------------------------------------------------------------

Node NodeDatabase::makeNode(Nid nid, Nid parent, Bid dataBid, Bid subnodeBid) const {
    return Node(shared_from_this(), nid, parent, dataBid, subnodeBid);
}

Node NodeDatabase::node(const NodeEntry& entry) const {
    return makeNode(entry.nid, entry.parentNid, entry.dataBid, entry.subnodeBid);
}

// A node looked up by NID is about to be read: its blocks lie between its data block and its
// subnode tree's block, which writers put first and last. (Not the nodes the integrity check walks
// in NID order, which mostly is the order they were written in: there the reads running on serve
// it better.) Only a hint: a block the BBT cannot give is reported by the read that needs it.
std::optional<std::pair<std::uint64_t, std::uint64_t>> NodeDatabase::stretchOf(const NodeEntry& entry) const {
    std::uint64_t start = UINT64_MAX, end = 0;
    try {
        for (const Bid bid : {entry.dataBid, entry.subnodeBid}) {
            const auto block = bid != 0 ? findBlock(bid) : std::nullopt;
            if (!block) continue;
            const std::uint64_t stored =
                largePages() ? largeBlockStoredSize(block->size) : blockStoredSize(block->size, unicode());
            start = std::min(start, block->offset);
            end = std::max(end, block->offset + stored);
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    if (start >= end || end - start > ReadAhead::kLongestStretch) return std::nullopt;
    return std::pair{start, end};
}

std::optional<Node> NodeDatabase::findNode(Nid nid) const {
    const auto entry = findNodeEntry(nid);
    if (!entry) return std::nullopt;
    const auto stretch = stretchOf(*entry);
    blockReads_->expect(stretch ? stretch->first : 0, stretch ? stretch->second : 0);
    return makeNode(entry->nid, entry->parentNid, entry->dataBid, entry->subnodeBid);
}

void NodeDatabase::expectNodesInOrder(std::shared_ptr<const std::vector<Nid>> order, std::size_t position) const {
    // The integrity check's blocks come from its own walk, which is not for another thread.
    if (!lentBlocks_) prefetch_->follow(std::move(order), position);
}

// Reads a node's blocks into the read-ahead, for the reader to come.
std::uint64_t NodeDatabase::readAhead(Nid nid) const {
    const auto entry = findNodeEntry(nid);
    const auto stretch = entry ? stretchOf(*entry) : std::nullopt;
    if (!stretch) return 0;
    blockReads_->readAhead(stretch->first, stretch->second);
    return stretch->second - stretch->first;
}

Node NodeDatabase::node(Nid nid) const {
    auto found = findNode(nid);
    if (!found) throw Error(Status::NotFound, "The file has no node " + hex(nid));
    return *found;
}

// ---- Blocks -----------------------------------------------------------------------------------

BlockEntry NodeDatabase::requireBlock(Bid bid) const {
    const auto entry = findBlock(bid);
    if (!entry) damaged("block " + hex(bid) + " is missing from the block B-tree");
    return *entry;
}

std::vector<std::uint8_t> NodeDatabase::readLargeStored(const BlockEntry& entry) const {
    if (entry.size > kMaxLargeBlockData) {
        damaged("block " + hex(entry.bid) + " at offset " + hex(entry.offset) + " is larger than a block can be");
    }
    std::vector<std::uint8_t> stored = blockReads_->read(entry.offset, largeBlockStoredSize(entry.size));
    checkLargeBlock(stored, entry);
    stored.resize(entry.size);
    return stored;
}

void NodeDatabase::requireBlockSize(const BlockEntry& entry) const {
    if (entry.size > ndb::maxBlockData(unicode())) {
        damaged("block " + hex(entry.bid) + " at offset " + hex(entry.offset) + " is larger than a block can be");
    }
}

std::vector<std::uint8_t> NodeDatabase::readStored(const BlockEntry& entry, std::uint32_t* crc) const {
    requireBlockSize(entry);
    std::vector<std::uint8_t> stored = blockReads_->read(entry.offset, blockStoredSize(entry.size, unicode()));
    checkBlock(stored, unicode(), entry);
    if (crc) *crc = trailerCrc(stored, unicode());
    stored.resize(entry.size);
    return stored;
}

std::shared_ptr<const NodeDatabase::LoadedBlock> NodeDatabase::loadedBlock(Bid bid) const {
    if (auto cached = blocks_->find(bidKey(bid))) return cached;
    const BlockEntry entry = requireBlock(bid);
    auto block = std::make_shared<LoadedBlock>();
    block->bytes = largePages() ? readLargeStored(entry) : readStored(entry, &block->storedCrc);
    // A writer compresses first and encodes what it stores, so reading goes the other way.
    if (!bidIsInternal(bid)) decodeBlock(block->bytes, static_cast<CryptMethod>(cryptMethod()), entry.bid);
    if (largePages() && entry.compressed()) block->bytes = inflateBlock(block->bytes, entry);
    const std::size_t cost = block->bytes.size();
    blocks_->insert(bidKey(bid), block, cost);
    return block;
}

NodeDatabase::SharedBytes NodeDatabase::loadBlock(Bid bid) const {
    auto block = loadedBlock(bid);
    const auto* bytes = &block->bytes;
    return {std::move(block), bytes};  // shares the cached block's ownership
}

std::vector<std::uint8_t> NodeDatabase::readBlock(Bid bid) const { return *loadBlock(bid); }

void NodeDatabase::requireSmallPages() const {
    if (largePages()) {
        throw Error(Status::Unsupported, "Blocks of a file with 4 KiB pages are not copied as stored");
    }
}

NodeDatabase::SharedStored NodeDatabase::readRawBlock(Bid bid) const {
    requireSmallPages();
    auto block = std::make_shared<StoredBlock>();
    block->bytes = readStored(requireBlock(bid), &block->crc);
    return block;
}

void NodeDatabase::lendBlock(Bid bid, const LentBlockUse& use) const {
    requireSmallPages();
    if (const auto cached = bidIsInternal(bid) ? nullptr : blocks_->find(bidKey(bid))) {
        use({cached->bytes, false, cached->storedCrc});
        return;
    }
    const BlockEntry entry = requireBlock(bid);
    requireBlockSize(entry);
    const bool lent = blockReads_->lend(entry.offset, blockStoredSize(entry.size, unicode()),
                                        [&](std::span<const std::uint8_t> stored) {
                                            const auto data = checkBlock(stored, unicode(), entry);
                                            use({data, true, trailerCrc(stored, unicode())});
                                        });
    if (lent) return;
    StoredBlock block;
    block.bytes = readStored(entry, &block.crc);
    use({block.bytes, true, block.crc});
}

// The data blocks of a node in order, and the node's size. Every listed block was named by a
// block of the file, so the size checked against them never exceeds what the file could hold.
std::vector<Bid> NodeDatabase::dataLeaves(Bid bid, std::uint64_t& size) const {
    size = 0;
    if (bid == 0) return {};
    if (!bidIsInternal(bid)) {
        const BlockEntry entry = requireBlock(bid);
        size = largePages() && entry.inflatedSize != 0 ? entry.inflatedSize : entry.size;
        return {bid};
    }
    const DataTreeBlock top = parseDataTreeBlock(*loadBlock(bid), unicode(), bid);
    std::vector<Bid> leaves;
    if (top.level == 1) {
        leaves = top.children;
    } else {
        std::unordered_set<Bid> seen;
        for (Bid child : top.children) {
            if (!bidIsInternal(child)) damaged("block " + hex(bid) + " lists a data block where a data tree block belongs");
            if (!seen.insert(bidKey(child)).second) damaged("block " + hex(bid) + " lists block " + hex(child) + " twice");
            const DataTreeBlock middle = parseDataTreeBlock(*loadBlock(child), unicode(), child);
            checkChildLevel(top.level, middle.level, "block " + hex(child));
            leaves.insert(leaves.end(), middle.children.begin(), middle.children.end());
        }
    }
    for (Bid leaf : leaves) {
        if (bidIsInternal(leaf)) damaged("block " + hex(bid) + " lists an internal block as data");
    }
    // A node's data is never larger than the file (once inflated, than the file inflated at the
    // best ratio deflate has): this bounds what reading it may allocate.
    const std::uint64_t mostData = largePages() ? fileSize() * kMaxInflateRatio : fileSize();
    if (top.totalSize > leaves.size() * maxBlockData() || top.totalSize > mostData) {
        damaged("block " + hex(bid) + " claims more data than its blocks can hold");
    }
    size = top.totalSize;
    return leaves;
}

std::optional<SubnodeEntry> NodeDatabase::findSubnode(Bid subnodeBid, Nid nid) const {
    Bid bid = subnodeBid;
    int expected = -1;
    for (;;) {
        const SubnodeTreeBlock block = parseSubnodeTreeBlock(*loadBlock(bid), unicode(), bid);
        if (expected >= 0 && block.level != expected) checkChildLevel(static_cast<std::uint8_t>(expected + 1), block.level, "block " + hex(bid));
        if (block.level == 0) {
            for (const auto& e : block.leaves) {
                if (e.nid == nid) return e;
            }
            return std::nullopt;
        }
        const auto* branch = branchFor(block.branches, nid, [](const auto& b) { return b.firstNid; });
        if (!branch) return std::nullopt;
        bid = branch->child;
        expected = block.level - 1;
    }
}

void NodeDatabase::collectSubnodes(Bid subnodeBid, std::vector<SubnodeEntry>& out) const {
    const SubnodeTreeBlock top = parseSubnodeTreeBlock(*loadBlock(subnodeBid), unicode(), subnodeBid);
    if (top.level == 0) {
        out.insert(out.end(), top.leaves.begin(), top.leaves.end());
        return;
    }
    std::unordered_set<Bid> seen;
    for (const auto& branch : top.branches) {
        if (!seen.insert(bidKey(branch.child)).second) damaged("block " + hex(subnodeBid) + " lists a subnode block twice");
        const SubnodeTreeBlock leaf = parseSubnodeTreeBlock(*loadBlock(branch.child), unicode(), branch.child);
        checkChildLevel(top.level, leaf.level, "block " + hex(branch.child));
        out.insert(out.end(), leaf.leaves.begin(), leaf.leaves.end());
    }
}

}  // namespace pst::ndb
