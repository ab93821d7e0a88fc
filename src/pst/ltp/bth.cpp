#include "pst/ltp/bth.h"

#include "pst/error.h"
#include "pst/util/little_endian.h"

namespace pst::ltp {

namespace {

using util::hex;

constexpr std::uint8_t kBthType = 0xB5;
constexpr int kMaxLevels = 8;  // far above what a heap of 8 KiB blocks can need

[[noreturn]] void damaged(ndb::Nid nid, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: the B-tree on the heap of node " + hex(nid) + " " + problem);
}

}  // namespace

BTreeOnHeap::BTreeOnHeap(const HeapOnNode& heap, Hid header) : heap_(heap) {
    const auto bytes = heap.get(header);
    if (bytes.size() < 8 || bytes[0] != kBthType) damaged(heap.node().nid(), "lacks its header");
    keySize_ = bytes[1];
    dataSize_ = bytes[2];
    indexLevels_ = bytes[3];
    root_ = util::le32(bytes.data() + 4);
    if (keySize_ == 0 || keySize_ > 16 || dataSize_ == 0 || dataSize_ > 32 || indexLevels_ > kMaxLevels) {
        damaged(heap.node().nid(), "has an impossible header");
    }
}

void BTreeOnHeap::forEach(const std::function<void(std::span<const std::uint8_t>, std::span<const std::uint8_t>)>& visit) const {
    if (root_ == 0) return;  // an empty tree
    // Only a tree with index levels can reach an allocation twice; most (a message's properties)
    // are one leaf, for which a set of the allocations seen would cost more than the walk.
    std::unordered_set<Hid> seen;
    walk(root_, indexLevels_, seen, visit);
}

void BTreeOnHeap::walk(Hid hid, int level, std::unordered_set<Hid>& seen,
                       const std::function<void(std::span<const std::uint8_t>, std::span<const std::uint8_t>)>& visit) const {
    if (indexLevels_ > 0 && !seen.insert(hid).second) damaged(heap_.node().nid(), "reaches allocation " + hex(hid) + " twice");
    const auto records = heap_.get(hid);
    const std::size_t recordSize = keySize_ + (level > 0 ? 4u : dataSize_);
    if (records.size() % recordSize != 0) {
        damaged(heap_.node().nid(), "has a record list of the wrong size at " + hex(hid));
    }
    for (std::size_t at = 0; at < records.size(); at += recordSize) {
        const auto key = records.subspan(at, keySize_);
        if (level > 0) {
            walk(util::le32(records.data() + at + keySize_), level - 1, seen, visit);
        } else {
            visit(key, records.subspan(at + keySize_, dataSize_));
        }
    }
}

}  // namespace pst::ltp
