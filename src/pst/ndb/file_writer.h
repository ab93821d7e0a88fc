#pragma once
// Writes a new PST file at the NDB level: data blocks appended front to back, data trees
// (XBLOCK/XXBLOCK) for node data larger than a block, subnode trees (SLBLOCK/SIBLOCK), and the
// two B-trees. The NBT's entries wait in a node table (mostly a temporary file) until close();
// the BBT's leaf pages are written a batch at a time as blocks come, so memory grows with neither
// the nodes nor the bytes written (only the BBT's leaf page list does, by 24 bytes a page).
// close() adds the BBT's branch pages, the NBT, the allocation maps, the density list and, last,
// the header. Until close() succeeds the file has no header and is no store; a writer dropped
// without close() removes its unfinished file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "pst/ndb/block_recode.h"
#include "pst/ndb/btree_builder.h"
#include "pst/ndb/encoding.h"
#include "pst/ndb/file_space.h"
#include "pst/ndb/footprint.h"
#include "pst/ndb/node_database.h"
#include "pst/ndb/node_table.h"
#include "pst/ndb/node_content.h"
#include "pst/ndb/output_file.h"
#include "pst/ndb/types.h"
#include "pst/ndb/write_format.h"

namespace pst::ndb {

struct FileWriterOptions {
    bool unicode = true;
    CryptMethod crypt = CryptMethod::Permute;
    // 0: the format's own limit (none for Unicode, just under 2 GiB for ANSI). Tests set less.
    std::uint64_t maxFileSize = 0;
    bool ownerOnly = false;  // only the owner may read the file (it carries a password)
};

class FileWriter {
public:
    // Creates the file. Throws pst::Error: Exists when the path names an existing file (which is
    // left untouched), Io when it cannot be created.
    FileWriter(const std::filesystem::path& path, const FileWriterOptions& options);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    const WriteFormat& format() const { return format_; }
    CryptMethod crypt() const { return crypt_; }
    const std::filesystem::path& path() const { return file_.path(); }
    std::uint64_t size() const { return space_.end(); }  // bytes written so far

    // Every write below throws pst::Error(TooLarge) when it would take the file past its limit;
    // nothing is written then, and the file can still be closed.

    // One data block, encoded with the file's encoding (at most format().maxBlockData() bytes).
    Bid writeBlock(std::span<const std::uint8_t> data);
    // A data block of another file (which encodes with `sourceCrypt`, under `sourceBid`), lent as
    // it stores it or decoded: kept as it is when it is stored as this file would store it, else
    // re-encoded, and given its CRC, on its way out.
    Bid copyStoredBlock(const NodeDatabase::LentBlock& block, CryptMethod sourceCrypt, Bid sourceBid);

    // Node data of any size, cut into full blocks under an XBLOCK or XXBLOCK when it needs more
    // than one. Returns the BID the node refers to.
    Bid writeNodeData(std::span<const std::uint8_t> data);
    // Node data whose block boundaries matter (heap pages, table rows): one block per entry.
    Bid writeNodeBlocks(const std::vector<std::vector<std::uint8_t>>& blocks);
    // Node data over blocks already written, in order (`sizes` their bytes): the one block, or
    // an XBLOCK or XXBLOCK over them. Returns the BID the node refers to.
    Bid writeDataTreeOver(const std::vector<Bid>& leaves, const std::vector<std::uint64_t>& sizes);
    // A subnode tree (SLBLOCK, or SIBLOCK over SLBLOCKs); 0 when there are no entries.
    Bid writeSubnodeTree(std::vector<SubnodeEntry> entries);
    // A node's data and, recursively, its subnodes.
    NodeRefs writeNode(const NodeContent& content);
    // The data of a node of another file (either format, 512-byte pages) without its subnodes,
    // its blocks copied as stored (see copyStoredBlock). Throws pst::Error(Corrupt) when its
    // blocks do not hold what its data tree says, InvalidArgument when a block does not fit.
    NodeRefs copyNodeData(const Node& source);
    // A node of another file of the same format, taken as it is stored: its data blocks copied
    // unchanged (re-encoded only when the files encode differently), its XBLOCK and SLBLOCK
    // trees laid anew over the new BIDs, its subnodes likewise. Throws pst::Error(Corrupt) when
    // one subnode tree is named twice (a loop in a damaged file).
    NodeRefs copyNode(const Node& source);
    // At most what writeNode(content) takes.
    Footprint footprint(const NodeContent& content) const;
    // At most what copyNode(source) takes. Throws as copyNode does for a subnode tree named twice.
    Footprint copiedFootprint(const Node& source) const;
    // At most the size of the file if `more` were written and the file closed now.
    std::uint64_t closedSizeBound(const Footprint& more = {}) const;

    // Blocks written after startUndoable() can be taken back by undo() until endUndoable(): their
    // BBT entries are dropped and their space handed back, so that a node whose copy failed
    // half-way leaves nothing behind. Their entries stay in memory until then (24 bytes a block).
    struct UndoMark {
        std::size_t pendingBlocks = 0;
        FileSpace::Mark space;
    };
    UndoMark startUndoable();
    void undo(const UndoMark& mark);
    void endUndoable();

    // The NBT: adds or replaces a node (parent 0 for none). Keeps allocateNid() from handing
    // out this NID again.
    void putNode(Nid nid, Bid dataBid, Bid subnodeBid, Nid parentNid);
    void putNode(Nid nid, const NodeRefs& refs, Nid parentNid) {
        putNode(nid, refs.dataBid, refs.subnodeBid, parentNid);
    }
    void removeNode(Nid nid);
    Nid allocateNid(NidType type);

    // Writes the B-trees, allocation maps, density list and header, and closes the file.
    void close();
    // Closes and removes the file (an unfinished store is of no use to anyone).
    void discard();

private:
    Bid newBid(bool internal);
    // Lays out and writes a block whose encoded bytes are `stored` (whose CRC is `crc`), or, with
    // a `recode`, whose bytes are another file's, re-encoded (and their CRC made) on their way out.
    Bid storeBlock(std::span<const std::uint8_t> stored, Bid bid, std::uint32_t crc,
                   const BlockRecode* recode = nullptr);
    Bid storeBlock(std::span<const std::uint8_t> stored, Bid bid);
    Bid writeInternalBlock(const std::vector<std::uint8_t>& body);
    void requireNodeFits(std::size_t blocks, std::uint64_t total) const;
    NodeRefs copyNode(const Node& source, std::unordered_set<Bid>& seen);
    struct CopiedBlocks {
        std::vector<Bid> leaves;
        std::vector<std::uint64_t> sizes;
    };
    CopiedBlocks copyDataBlocks(const Node& source);
    Footprint copiedFootprint(const Node& source, std::unordered_set<Bid>& seen) const;
    Footprint storedDataFootprint(const Node& source) const;
    Footprint blocksFootprint(const std::vector<std::vector<std::uint8_t>>& blocks) const;
    Bid writeDataTree(const std::vector<Bid>& leaves, std::uint64_t total,
                      const std::vector<std::uint64_t>& sizes);
    std::uint64_t closingRoom(std::size_t pendingBlocks, std::size_t nodes) const;
    void requireOpen() const;
    PageSink pageSink();
    void writePendingBlockEntries();
    Bref writeNodeBTree(const PageSink& sink);

    WriteFormat format_;
    CryptMethod crypt_;
    // Made before the file, so that a temporary file that cannot be made leaves no file behind.
    NodeTable nodes_;
    OutputFile file_;
    FileSpace space_;
    std::vector<BlockEntry> pendingBlocks_;  // BBT entries not yet in a leaf page; BIDs only grow
    std::vector<BTreeChild> bbtLeafPages_;   // the BBT leaf pages written so far
    Bid nextBid_ = 4;
    Bid nextPageBid_ = 1;
    std::array<Nid, 32> nextNidIndex_{};
    bool closed_ = false;
    bool undoable_ = false;  // between startUndoable() and undo() or endUndoable()
    std::vector<std::uint8_t> recoded_;  // a block being encoded
};

}  // namespace pst::ndb
