#include "pst/check/btree_check.h"

#include <optional>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/block.h"
#include "pst/ndb/page.h"
#include "pst/ndb/read_ahead.h"
#include "pst/ndb/write_format.h"
#include "pst/util/little_endian.h"

namespace pst::check {

namespace {

using ndb::Bref;
using ndb::BTreePage;
using ndb::PageType;
using util::hex;

// A page of 512 bytes holds at least 15 branch entries, so eight levels address far more
// entries than any file can hold; a deeper tree is damaged, and the bound keeps the walk short.
constexpr std::uint8_t kMaxLevel = 8;

struct KeyRange {
    std::uint64_t low = 0;
    std::optional<std::uint64_t> high;  // exclusive; none for the rightmost path
};

class BTreeWalk {
public:
    BTreeWalk(FileLayout& layout, PageType type)
        : layout_(layout), type_(type), seen_(layout.end() / ndb::kPageSize), readAhead_(layout.file) {}

    void run(Bref root) { visit(root, std::nullopt, KeyRange{}); }

private:
    const char* treeName() const { return type_ == PageType::BlockBTree ? "block B-tree" : "node B-tree"; }

    UsedRange pageRange(Bref ref) const {
        const auto kind = type_ == PageType::BlockBTree ? UsedRange::Kind::BlockPage : UsedRange::Kind::NodePage;
        return {ref.ib, ndb::kPageSize, kind, 0, ref.bid};
    }

    std::string pageName(Bref ref) const { return pageRange(ref).what(); }

    void error(Bref ref, const std::string& what) { layout_.problems.error(pageName(ref) + ": " + what); }

    bool placeIsSound(Bref ref) {
        if (ref.ib % ndb::kPageSize != 0 || ref.ib < ndb::kFirstAMapOffset) {
            error(ref, "is not at a page position");
            return false;
        }
        if (ref.ib + ndb::kPageSize > layout_.end()) {
            error(ref, "lies past the end of the file");
            return false;
        }
        if (seen_[ref.ib / ndb::kPageSize]) {
            error(ref, "is reached a second time (a cycle or a shared page)");
            return false;
        }
        seen_[ref.ib / ndb::kPageSize] = true;
        return true;
    }

    std::optional<BTreePage> read(Bref ref) {
        std::vector<std::uint8_t> bytes(ndb::kPageSize);
        try {
            readAhead_.read(ref.ib, bytes);
            return ndb::parseBTreePage(bytes, layout_.unicode(), type_, ref);
        } catch (const Error& e) {
            layout_.problems.error(withoutPreamble(e.what()));
            return std::nullopt;
        }
    }

    void visit(Bref ref, std::optional<std::uint8_t> expectedLevel, KeyRange range) {
        if (!placeIsSound(ref)) return;
        const auto page = read(ref);
        if (!page) return;
        layout_.pages.push_back(pageRange(ref));
        if (ref.bid > layout_.maxPageBid) layout_.maxPageBid = ref.bid;

        if (page->level > kMaxLevel) return error(ref, "has level " + std::to_string(page->level) + ", deeper than any file needs");
        if (expectedLevel && page->level != *expectedLevel) {
            return error(ref, "has level " + std::to_string(page->level) + " below a page of level " +
                                  std::to_string(*expectedLevel + 1));
        }
        checkKeys(ref, keysOf(*page), range);
        if (page->level > 0) return descend(*page, range);
        for (const auto& block : page->blocks) addBlock(ref, block);
        for (const auto& node : page->nodes) layout_.nodes.push_back(node);
    }

    static std::vector<std::uint64_t> keysOf(const BTreePage& page) {
        std::vector<std::uint64_t> keys;
        for (const auto& b : page.branches) keys.push_back(b.key);
        for (const auto& b : page.blocks) keys.push_back(b.bid);
        for (const auto& n : page.nodes) keys.push_back(n.nid);
        return keys;
    }

    void checkKeys(Bref ref, const std::vector<std::uint64_t>& keys, KeyRange range) {
        if (keys.empty()) return;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i] <= keys[i - 1]) {
                return error(ref, "has keys out of order (" + hex(keys[i]) + " after " + hex(keys[i - 1]) +
                                      " at entry " + std::to_string(i) + ")");
            }
        }
        if (keys.front() < range.low) {
            error(ref, "has key " + hex(keys.front()) + " below the key " + hex(range.low) + " its parent gives it");
        }
        if (range.high && keys.back() >= *range.high) {
            error(ref, "has key " + hex(keys.back()) + " at or above the next key " + hex(*range.high) + " of its parent");
        }
    }

    void descend(const BTreePage& page, KeyRange range) {
        const auto& branches = page.branches;
        for (std::size_t i = 0; i < branches.size(); ++i) {
            KeyRange child{branches[i].key, i + 1 < branches.size() ? std::optional(branches[i + 1].key) : range.high};
            visit(branches[i].child, static_cast<std::uint8_t>(page.level - 1), child);
        }
    }

    void addBlock(Bref page, const ndb::BlockEntry& entry) {
        const auto name = [&] { return "block " + hex(entry.bid) + " at offset " + hex(entry.offset); };
        const bool unicode = layout_.unicode();
        if (entry.size > ndb::maxBlockData(unicode)) {
            layout_.problems.error(name() + ": its size " + std::to_string(entry.size) + " is larger than a block holds (listed in " + pageName(page) + ")");
            layout_.unusableBlocks.insert(ndb::bidKey(entry.bid));
            return;
        }
        const std::uint64_t stored = ndb::blockStoredSize(entry.size, unicode);
        if (entry.offset % ndb::kBlockAlignment != 0 || entry.offset < ndb::kFirstAMapOffset ||
            entry.offset + stored > layout_.end()) {
            layout_.problems.error(name() + ": lies outside the file's block space (listed in " + pageName(page) + ")");
            layout_.unusableBlocks.insert(ndb::bidKey(entry.bid));
            return;
        }
        layout_.blocks.add(entry);
    }

    FileLayout& layout_;
    PageType type_;
    std::vector<bool> seen_;  // a bit for each page position of the file
    ndb::ReadAhead readAhead_;  // writers put a tree's pages together
};

}  // namespace

void checkBTrees(FileLayout& layout) {
    BTreeWalk(layout, PageType::BlockBTree).run(layout.header.bbtRoot);
    for (const auto& entry : layout.blocks.seal()) {
        layout.problems.error("block " + hex(entry.bid) + " at offset " + hex(entry.offset) +
                              ": is listed twice in the block B-tree");
    }
    BTreeWalk(layout, PageType::NodeBTree).run(layout.header.nbtRoot);
}

}  // namespace pst::check
