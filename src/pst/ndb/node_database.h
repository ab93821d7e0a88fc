#pragma once
// The node database (NDB): the lowest layer of a PST file. It finds nodes by NID through the
// node B-tree (NBT), their blocks by BID through the block B-tree (BBT), and hands out a node's
// data (a data block or an XBLOCK/XXBLOCK tree) and its subnodes (an SLBLOCK/SIBLOCK tree).
// Offline stores read the same way, those with 4 KiB pages through their larger pages and blocks,
// compressed blocks inflated as they are read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "pst/ndb/block.h"
#include "pst/ndb/header.h"
#include "pst/ndb/types.h"

namespace pst::ndb {

class NodeDatabase;

// One node of the NBT, or a subnode: its data tree and its subnode tree. Cheap to copy; it keeps
// the database open while it lives.
class Node {
public:
    Nid nid() const { return nid_; }
    Nid parentNid() const { return parent_; }  // 0 for subnodes
    Bid dataBid() const { return dataBid_; }
    Bid subnodeBid() const { return subnodeBid_; }  // 0 when the node has no subnodes

    std::shared_ptr<const NodeDatabase> database() const { return db_; }

    std::uint64_t size() const { return size_; }  // total bytes of the node's data
    std::size_t blockCount() const;               // data blocks (1 for a plain data block)
    const std::vector<Bid>& dataBlockIds() const { return *leaves_; }  // for copying blocks as stored
    std::vector<std::uint8_t> block(std::size_t i) const;  // decoded bytes of data block i
    // The same bytes shared with the block cache, for readers that look at a block many times.
    std::shared_ptr<const std::vector<std::uint8_t>> sharedBlock(std::size_t i) const;
    std::vector<std::uint8_t> read() const;  // all data, concatenated (bounded by size())
    // Throws pst::Error(Corrupt) unless `bytes`, what the data blocks hold together, is size().
    void requireSize(std::uint64_t bytes) const;
    std::optional<Node> subnode(Nid nid) const;  // from the SLBLOCK/SIBLOCK tree; nullopt if absent
    std::vector<Nid> subnodeIds() const;
    // Every subnode, in NID order. Read once and shared by the node's copies, so that a reader
    // that checks a node's tree and then copies it opens each subnode once.
    std::vector<Node> subnodes() const;

private:
    friend class NodeDatabase;
    Node(std::shared_ptr<const NodeDatabase> db, Nid nid, Nid parent, Bid dataBid, Bid subnodeBid);

    std::shared_ptr<const NodeDatabase> db_;
    Nid nid_ = 0;
    Nid parent_ = 0;
    Bid dataBid_ = 0;
    Bid subnodeBid_ = 0;
    std::uint64_t size_ = 0;
    std::shared_ptr<const std::vector<Bid>> leaves_;  // the data blocks, in order
    struct Subnodes {
        std::mutex mutex;  // not std::call_once, whose first call costs a system call
        std::optional<std::vector<Node>> nodes;  // once read
    };
    std::shared_ptr<Subnodes> subnodes_;  // none when the node has no subnodes
};

class FileReader;
class NodePrefetch;
class ReadAhead;
struct BTreePage;
template <typename T>
class LruCache;

// Nodes and the database may be read from several threads at once: the caches are locked and
// reads are positioned, so no shared file position moves.
class NodeDatabase : public std::enable_shared_from_this<NodeDatabase> {
public:
    // Opens read-only (the OS's read-only mode); throws pst::Error (NotPst, Corrupt, Io, ...).
    static std::shared_ptr<NodeDatabase> open(const std::filesystem::path& path);
    // The same over a given reader (tests use it to inject read faults).
    static std::shared_ptr<NodeDatabase> open(std::unique_ptr<FileReader> file);
    // For a reader that walks the B-trees itself and copies nothing (the integrity check): blocks
    // are found through `findBlock`, so the BBT's pages are neither read nor cached a second
    // time. `findBlock` must outlive the database.
    using BlockFinder = std::function<std::optional<BlockEntry>(Bid bid)>;
    static std::shared_ptr<NodeDatabase> openForReading(const std::filesystem::path& path, BlockFinder findBlock);
    ~NodeDatabase();
    NodeDatabase(const NodeDatabase&) = delete;
    NodeDatabase& operator=(const NodeDatabase&) = delete;

    bool unicode() const { return header_.unicode; }  // false: ANSI (32-bit) file
    bool largePages() const { return header_.largePages; }  // 4 KiB pages, 64 KiB blocks
    std::size_t maxBlockData() const;  // the most data a block holds (after inflating)
    std::uint8_t cryptMethod() const { return header_.cryptMethod; }  // 0 none, 1 permutation, 2 cyclic
    std::uint64_t fileSize() const;
    const Header& header() const { return header_; }

    Node node(Nid nid) const;  // throws pst::Error(NotFound) when absent
    // The node of an NBT entry the reader has found itself (the integrity check walks every NBT
    // page), without looking it up again.
    Node node(const NodeEntry& entry) const;
    std::optional<Node> findNode(Nid nid) const;
    // The reader opens the nodes `order` lists one after the other and is at `position` now: the
    // blocks of the next few are read ahead on a thread of the database's own.
    void expectNodesInOrder(std::shared_ptr<const std::vector<Nid>> order, std::size_t position) const;
    void forEachNode(const std::function<void(Nid nid, Nid parent)>& visit) const;  // walks the NBT

    // Block level, for readers that follow their own trees and for copying blocks unchanged.
    std::optional<BlockEntry> findBlock(Bid bid) const;  // the BBT entry of a block
    std::vector<std::uint8_t> readBlock(Bid bid) const;  // a block's data: decoded when a data block
    // As stored: still encoded, no trailer. Only for files with 512-byte pages, whose blocks a
    // writer can take over (throws pst::Error(Unsupported) for the 4 KiB layout).
    std::shared_ptr<const StoredBlock> readRawBlock(Bid bid) const;
    // A data block for a writer to take over, lent to `use` (valid while it runs) without a copy
    // where the database has it: decoded, when it was read a little earlier (so that a copy
    // reads and checks each block of a message once), else as stored, from what was read ahead.
    // Only for files with 512-byte pages, as readRawBlock.
    struct LentBlock {
        std::span<const std::uint8_t> bytes;
        bool asStored = true;         // else decoded
        std::uint32_t storedCrc = 0;  // what its trailer holds for the bytes as stored
    };
    using LentBlockUse = std::function<void(const LentBlock& block)>;
    void lendBlock(Bid bid, const LentBlockUse& use) const;
    void forEachBlock(const std::function<void(const BlockEntry&)>& visit) const;  // walks the BBT

    // Cache figures, for measuring.
    std::uint64_t cacheHits() const;
    std::uint64_t cacheMisses() const;

private:
    friend class Node;
    using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    using SharedStored = std::shared_ptr<const StoredBlock>;
    // A block as the cache keeps it: checked, decoded when a data block, with its trailer's CRC.
    struct LoadedBlock {
        std::vector<std::uint8_t> bytes;
        std::uint32_t storedCrc = 0;
    };
    std::shared_ptr<const LoadedBlock> loadedBlock(Bid bid) const;

    NodeDatabase(std::unique_ptr<FileReader> file, const Header& header);

    struct LastDescent;
    // The last descent of each B-tree, NBT then BBT.
    using LastDescents = std::array<LastDescent, 2>;
    // The calling thread's: the prefetching thread keeps its own, as it looks up other nodes.
    LastDescents& lastDescentsHere() const;

    std::shared_ptr<const BTreePage> loadPage(Bref ref, std::uint8_t pageType) const;
    std::shared_ptr<const BTreePage> leafFor(Bref root, std::uint8_t pageType, std::uint64_t key) const;
    std::optional<NodeEntry> findNodeEntry(Nid nid) const;
    // Where the blocks of a node lie: [start, end); nullopt when not known or too far apart for
    // one read.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> stretchOf(const NodeEntry& entry) const;
    // What the prefetching thread does for a node a reader will open; returns the bytes it read.
    std::uint64_t readAhead(Nid nid) const;
    BlockEntry requireBlock(Bid bid) const;
    SharedBytes loadBlock(Bid bid) const;  // checked; data blocks decoded
    std::vector<std::uint8_t> readStored(const BlockEntry& entry, std::uint32_t* crc = nullptr) const;
    void requireBlockSize(const BlockEntry& entry) const;
    void requireSmallPages() const;  // blocks are taken over as stored only from 512-byte layouts
    std::vector<std::uint8_t> readLargeStored(const BlockEntry& entry) const;  // checked, still compressed
    Node makeNode(Nid nid, Nid parent, Bid dataBid, Bid subnodeBid) const;
    std::vector<Bid> dataLeaves(Bid bid, std::uint64_t& size) const;
    std::optional<SubnodeEntry> findSubnode(Bid subnodeBid, Nid nid) const;
    void collectSubnodes(Bid subnodeBid, std::vector<SubnodeEntry>& out) const;

    std::unique_ptr<FileReader> file_;
    std::unique_ptr<ReadAhead> blockReads_;
    // Writers put each B-tree's pages together, apart from the blocks and from the other tree's
    // pages (which a copy's look-ups alternate with): a read-ahead for each tree, NBT then BBT.
    std::array<std::unique_ptr<ReadAhead>, 2> pageReads_;
    Header header_;
    std::unique_ptr<LruCache<LoadedBlock>> blocks_;
    std::unique_ptr<LruCache<BTreePage>> pages_;
    // The pages of the last descent of each B-tree (NBT, BBT), root first, each with the range
    // of keys below it: [low, high).
    // A cache line of its own for each: the prefetching thread's lie beside the reader's.
    struct alignas(64) LastDescent {
        struct Step {
            std::shared_ptr<const BTreePage> page;
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            bool holds(std::uint64_t key) const { return low <= key && key < high; }
        };
        std::mutex mutex;
        std::array<Step, 9> steps;  // the deepest tree a search accepts, root to leaf
        std::size_t count = 0;
    };
    mutable LastDescents lastDescents_;
    mutable LastDescents aheadDescents_;  // the prefetching thread's
    std::shared_ptr<const BTreePage> descend(LastDescent& last, Bref root, std::uint8_t pageType, std::uint64_t key,
                                             LastDescent::Step from, std::size_t held) const;
    BlockFinder lentBlocks_;  // when set, found in place of the BBT
    std::unique_ptr<NodePrefetch> prefetch_;  // last: its thread uses the members above
};

}  // namespace pst::ndb
