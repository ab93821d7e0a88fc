#include "pst/check/node_tree_check.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/block.h"
#include "pst/ndb/internal_blocks.h"
#include "pst/ndb/read_ahead.h"
#include "pst/util/little_endian.h"

namespace pst::check {

namespace {

using ndb::Bid;
using ndb::Nid;
using util::hex;

// Subnode trees nest once per attachment and embedded message; real files stay far below this,
// and the bound keeps a hostile chain of trees from exhausting the stack.
constexpr int kMaxSubnodeNesting = 64;

enum class Visit : std::uint32_t { Unseen, InProgress, Done, Bad };

// One per block of the BBT, beside it: 4 bytes a block, the visit in the top two bits. The
// count stops at 2^30 - 1, far above any reference count the BBT can give (16 bits).
class BlockUse {
public:
    std::uint32_t references() const { return bits_ & kCountMask; }
    void addReference() {
        if (references() != kCountMask) ++bits_;
    }
    Visit visit() const { return static_cast<Visit>(bits_ >> kVisitShift); }
    void setVisit(Visit state) { bits_ = references() | (static_cast<std::uint32_t>(state) << kVisitShift); }

private:
    static constexpr int kVisitShift = 30;
    static constexpr std::uint32_t kCountMask = (1u << kVisitShift) - 1;
    std::uint32_t bits_ = 0;
};

// What the tree below each internal block holds once walked (its bytes of data, or its first and
// last NID), for a block reached again. Kept beside the internal blocks only, 16 bytes each in
// place of a map node each.
class InternalBlockValues {
public:
    explicit InternalBlockValues(const BlockTable& blocks) {
        for (std::size_t position = 0; position < blocks.size(); ++position) {
            if (ndb::bidIsInternal(blocks[position].bid)) positions_.push_back(position);
        }
        values_.resize(positions_.size());
    }

    // The value of the internal block at this position of the table.
    std::uint64_t& at(std::size_t position) {
        const auto found = std::lower_bound(positions_.begin(), positions_.end(), position);
        return values_[static_cast<std::size_t>(found - positions_.begin())];
    }

    static std::uint64_t ofRange(std::pair<Nid, Nid> range) { return (std::uint64_t{range.first} << 32) | range.second; }
    static std::pair<Nid, Nid> rangeOf(std::uint64_t value) {
        return {static_cast<Nid>(value >> 32), static_cast<Nid>(value & 0xFFFFFFFFu)};
    }

private:
    std::deque<std::size_t> positions_;  // in the table, ascending
    std::deque<std::uint64_t> values_;
};

enum class Expect { AnyData, DataBlock, XBlock };

class NodeTreeWalk {
public:
    explicit NodeTreeWalk(FileLayout& layout)
        : layout_(layout), readAhead_(layout.file), uses_(layout.blocks.size()), internal_(layout.blocks) {}

    void run() {
        for (const auto& node : layout_.nodes) {
            const std::string owner = "node " + hex(node.nid);
            const std::size_t errorsBefore = problems().errors();
            // A node may have no data at all (an empty queue or index); a subnode always has some.
            const bool dataKnown = node.dataBid == 0 || dataTree(node.dataBid, owner, Expect::AnyData).has_value();
            const bool subnodesKnown = node.subnodeBid == 0 || subnodeTree(node.subnodeBid, owner, 0, std::nullopt);
            if (!dataKnown || !subnodesKnown || problems().errors() != errorsBefore) layout_.damagedNodes.insert(node.nid);
        }
        compareReferenceCounts();
    }

private:
    Problems& problems() { return layout_.problems; }

    static std::string blockName(const ndb::BlockEntry& entry) {
        return "block " + hex(entry.bid) + " at offset " + hex(entry.offset);
    }

    // Counts the reference and finds the block's position in the table; nullopt when it cannot be
    // followed (reported).
    std::optional<std::size_t> follow(Bid bid, const std::string& owner, const char* role) {
        const Bid key = ndb::bidKey(bid);
        if (bid == 0) {
            problems().error(owner + ": has no " + role);
            return std::nullopt;
        }
        if (const auto index = layout_.blocks.indexOf(key)) {
            uses_[*index].addReference();
            return index;
        }
        if (layout_.unusableBlocks.count(key) == 0) {
            problems().error(owner + ": its " + role + " " + hex(bid) + " is not in the block B-tree");
        }
        return std::nullopt;
    }

    // The block's data after its trailer checks, or nullopt (reported).
    std::optional<std::vector<std::uint8_t>> readChecked(const ndb::BlockEntry& entry) {
        const bool unicode = layout_.unicode();
        stored_.resize(ndb::blockStoredSize(entry.size, unicode));
        auto& stored = stored_;
        try {
            readAhead_.read(entry.offset, stored);
            const auto data = ndb::checkBlock(stored, unicode, entry);
            return std::vector<std::uint8_t>(data.begin(), data.end());
        } catch (const Error& e) {
            problems().error(withoutPreamble(e.what()));
            return std::nullopt;
        }
    }

    // Returns the bytes of data the tree holds, or nullopt when that is not known.
    std::optional<std::uint64_t> dataTree(Bid bid, const std::string& owner, Expect expect) {
        const auto index = follow(bid, owner, "data block");
        if (!index) return std::nullopt;
        const ndb::BlockEntry& entry = layout_.blocks[*index];
        BlockUse& use = uses_[*index];
        if (use.visit() == Visit::Done) return ndb::bidIsInternal(entry.bid) ? internal_.at(*index) : entry.size;
        if (use.visit() == Visit::Bad) return std::nullopt;
        if (use.visit() == Visit::InProgress) {
            problems().error(blockName(entry) + ": is reached again from inside its own data tree (a cycle)");
            return std::nullopt;
        }
        use.setVisit(Visit::InProgress);
        const auto size = dataTreeBelow(entry, owner, expect);
        use.setVisit(size ? Visit::Done : Visit::Bad);
        if (size && ndb::bidIsInternal(entry.bid)) internal_.at(*index) = *size;
        return size;
    }

    std::optional<std::uint64_t> dataTreeBelow(const ndb::BlockEntry& entry, const std::string& owner, Expect expect) {
        const auto data = readChecked(entry);
        if (!data) return std::nullopt;
        if (!ndb::bidIsInternal(entry.bid)) {
            if (expect == Expect::XBlock) {
                problems().error(owner + ": names data block " + hex(entry.bid) + " where an XBLOCK belongs");
                return std::nullopt;
            }
            return entry.size;
        }
        if (expect == Expect::DataBlock) {
            problems().error(owner + ": names internal block " + hex(entry.bid) + " where a data block belongs");
            return std::nullopt;
        }
        ndb::DataTreeBlock tree;
        try {
            tree = ndb::parseDataTreeBlock(*data, layout_.unicode(), entry.bid);
        } catch (const Error& e) {
            problems().error(withoutPreamble(e.what()) + " (at offset " + hex(entry.offset) + ", data of " + owner + ")");
            return std::nullopt;
        }
        if (expect == Expect::XBlock && tree.level != 1) {
            problems().error(blockName(entry) + ": an XXBLOCK lists another XXBLOCK");
            return std::nullopt;
        }
        if (tree.children.empty()) {
            problems().error(blockName(entry) + ": a data tree block that lists no blocks");
            return std::nullopt;
        }
        return childrenSize(entry, tree);
    }

    std::optional<std::uint64_t> childrenSize(const ndb::BlockEntry& entry, const ndb::DataTreeBlock& tree) {
        const std::string name = (tree.level == 1 ? "XBLOCK " : "XXBLOCK ") + hex(entry.bid);
        std::uint64_t total = 0;
        bool known = true;
        for (const Bid child : tree.children) {
            const auto size = dataTree(child, name, tree.level == 1 ? Expect::DataBlock : Expect::XBlock);
            known = known && size.has_value();
            total += size.value_or(0);
        }
        if (known && total != tree.totalSize) {
            problems().error(blockName(entry) + ": says its data is " + std::to_string(tree.totalSize) +
                             " bytes but its blocks hold " + std::to_string(total));
        }
        return tree.totalSize;
    }

    // Returns the first and last NID below the tree, or nullopt when that is not known.
    std::optional<std::pair<Nid, Nid>> subnodeTree(Bid bid, const std::string& owner, int nesting,
                                                   std::optional<std::uint8_t> level) {
        const auto index = follow(bid, owner, "subnode tree");
        if (!index) return std::nullopt;
        const ndb::BlockEntry& entry = layout_.blocks[*index];
        BlockUse& use = uses_[*index];
        if (use.visit() == Visit::Done) return InternalBlockValues::rangeOf(internal_.at(*index));
        if (use.visit() == Visit::Bad) return std::nullopt;
        if (use.visit() == Visit::InProgress) {
            problems().error(blockName(entry) + ": is reached again from inside its own subnode tree (a cycle)");
            return std::nullopt;
        }
        if (nesting > kMaxSubnodeNesting) {
            problems().error(blockName(entry) + ": subnode trees nest more than " + std::to_string(kMaxSubnodeNesting) + " deep");
            return std::nullopt;
        }
        use.setVisit(Visit::InProgress);
        const auto range = subnodeTreeBelow(entry, owner, nesting, level);
        use.setVisit(range ? Visit::Done : Visit::Bad);
        if (range) internal_.at(*index) = InternalBlockValues::ofRange(*range);
        return range;
    }

    std::optional<std::pair<Nid, Nid>> subnodeTreeBelow(const ndb::BlockEntry& entry, const std::string& owner,
                                                        int nesting, std::optional<std::uint8_t> level) {
        if (!ndb::bidIsInternal(entry.bid)) {
            problems().error(owner + ": names data block " + hex(entry.bid) + " as its subnode tree");
            return std::nullopt;
        }
        const auto data = readChecked(entry);
        if (!data) return std::nullopt;
        ndb::SubnodeTreeBlock tree;
        try {
            tree = ndb::parseSubnodeTreeBlock(*data, layout_.unicode(), entry.bid);
        } catch (const Error& e) {
            problems().error(withoutPreamble(e.what()) + " (at offset " + hex(entry.offset) + ", subnodes of " + owner + ")");
            return std::nullopt;
        }
        if (level && tree.level != *level) {
            problems().error(blockName(entry) + ": an SIBLOCK lists another SIBLOCK");
            return std::nullopt;
        }
        std::vector<Nid> keys;
        for (const auto& leaf : tree.leaves) keys.push_back(leaf.nid);
        for (const auto& branch : tree.branches) keys.push_back(branch.firstNid);
        if (keys.empty()) {
            problems().error(blockName(entry) + ": a subnode tree block that lists no subnodes");
            return std::nullopt;
        }
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i] <= keys[i - 1]) {
                problems().error(blockName(entry) + ": lists subnodes out of order (" + hex(keys[i]) + " after " + hex(keys[i - 1]) + ")");
                break;
            }
        }
        if (tree.level == 0) leaves(entry, tree, nesting);
        else branches(entry, tree, nesting);
        return std::pair(keys.front(), keys.back());
    }

    void leaves(const ndb::BlockEntry& entry, const ndb::SubnodeTreeBlock& tree, int nesting) {
        for (const auto& leaf : tree.leaves) {
            const std::string owner = "subnode " + hex(leaf.nid) + " (in SLBLOCK " + hex(entry.bid) + ")";
            dataTree(leaf.dataBid, owner, Expect::AnyData);
            if (leaf.subnodeBid != 0) subnodeTree(leaf.subnodeBid, owner, nesting + 1, std::nullopt);
        }
    }

    void branches(const ndb::BlockEntry& entry, const ndb::SubnodeTreeBlock& tree, int nesting) {
        const std::string owner = "SIBLOCK " + hex(entry.bid);
        for (std::size_t i = 0; i < tree.branches.size(); ++i) {
            const auto& branch = tree.branches[i];
            const auto range = subnodeTree(branch.child, owner, nesting, std::uint8_t{0});
            if (!range) continue;
            const bool belowNext = i + 1 == tree.branches.size() || range->second < tree.branches[i + 1].firstNid;
            if (range->first != branch.firstNid || !belowNext) {
                problems().error(blockName(entry) + ": entry " + std::to_string(i) + " names first subnode " +
                                 hex(branch.firstNid) + " but its SLBLOCK holds " + hex(range->first) + ".." + hex(range->second));
            }
        }
    }

    void compareReferenceCounts() {
        for (std::size_t index = 0; index < layout_.blocks.size(); ++index) {
            const ndb::BlockEntry& entry = layout_.blocks[index];
            const std::uint32_t used = uses_[index].references();
            if (used == 0) {
                problems().warning(blockName(entry) + ": no node uses it (unreachable space)");
            } else if (used > entry.refCount) {
                problems().error(blockName(entry) + ": is used " + std::to_string(used) +
                                 " times but its reference count is " + std::to_string(entry.refCount));
            }
        }
    }

    FileLayout& layout_;
    ndb::ReadAhead readAhead_;                        // a node's blocks mostly lie together
    std::vector<std::uint8_t> stored_;                // the block being checked, reused
    // By position in layout_.blocks. Deques, as the table is: small chunks the allocator hands
    // out again to the content check, where a single block of megabytes would stay set aside.
    std::deque<BlockUse> uses_;
    InternalBlockValues internal_;
};

}  // namespace

void checkNodeTrees(FileLayout& layout) { NodeTreeWalk(layout).run(); }

}  // namespace pst::check
