#include "pst/ltp/heap_on_node.h"

#include <unordered_set>

#include "pst/error.h"
#include "pst/util/little_endian.h"

namespace pst::ltp {

namespace {

using util::hex;

constexpr std::uint8_t kHeapSignature = 0xEC;
constexpr std::size_t kFirstHeaderSize = 12;  // HNHDR

[[noreturn]] void damaged(ndb::Nid nid, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: the heap of node " + hex(nid) + " " + problem);
}

}  // namespace

HeapOnNode::HeapOnNode(const ndb::Node& node) : node_(node), largePages_(node.database()->largePages()) {
    const std::size_t count = node.blockCount();
    if (count == 0) damaged(node.nid(), "is empty");
    // A heap's blocks each hold their own allocations: a data tree that names one block twice would
    // let a small file pose as a huge heap, so it is refused. (Most heaps have one block.)
    if (count > 1) {
        std::unordered_set<ndb::Bid> distinct;
        for (ndb::Bid bid : node.dataBlockIds()) {
            if (!distinct.insert(ndb::bidKey(bid)).second) damaged(node.nid(), "names block " + hex(bid) + " twice");
        }
    }
    pages_ = std::make_shared<Pages>(count);
    const auto& first = *block(0).bytes;
    if (first[2] != kHeapSignature) damaged(node.nid(), "lacks its signature");
    clientSig_ = first[3];
    userRoot_ = util::le32(first.data() + 4);
}

// Pages are read and checked when first used: a table's row index is read without the pages of
// its values, so that listing a folder of a million items does not hold its whole heap.
const HeapOnNode::Block& HeapOnNode::block(std::size_t i) const {
    if (pages_->ready[i].load(std::memory_order_acquire)) return *pages_->blocks[i];
    // A page whose check failed is not kept: the next use reads it again and fails again.
    std::lock_guard lock(pages_->mutex);
    auto& page = pages_->blocks[i];
    if (!page) {
        page = loadBlock(i);
        pages_->ready[i].store(true, std::memory_order_release);
    }
    return *page;
}

HeapOnNode::Block HeapOnNode::loadBlock(std::size_t i) const {
    Block block;
    block.bytes = node_.sharedBlock(i);
    const auto& bytes = *block.bytes;
    if (bytes.size() < (i == 0 ? kFirstHeaderSize : 2)) damaged(node_.nid(), "has a block too short for its header");
    const std::size_t mapAt = util::le16(bytes.data());
    if (mapAt + 4 > bytes.size()) damaged(node_.nid(), "has its page map outside block " + std::to_string(i));
    const std::size_t allocations = util::le16(bytes.data() + mapAt);
    if (mapAt + 4 + 2 * (allocations + 1) > bytes.size()) {
        damaged(node_.nid(), "has a page map longer than block " + std::to_string(i));
    }
    block.starts.reserve(allocations + 1);
    for (std::size_t a = 0; a <= allocations; ++a) {
        const std::uint16_t start = util::le16(bytes.data() + mapAt + 4 + 2 * a);
        if (start > mapAt || (!block.starts.empty() && start < block.starts.back())) {
            damaged(node_.nid(), "has an allocation outside block " + std::to_string(i));
        }
        block.starts.push_back(start);
    }
    return block;
}

std::span<const std::uint8_t> HeapOnNode::get(Hid hid) const {
    if (hid == 0) return {};
    const auto bytes = allocation(hid);
    if (!bytes) damaged(node_.nid(), "has no allocation " + hex(hid));
    return *bytes;
}

// A HID is its type (5 bits), its index in its block and the block's index: 11 and 16 bits, in
// files with 4 KiB pages (whose blocks hold more allocations) 14 and 13 bits.
std::optional<std::span<const std::uint8_t>> HeapOnNode::allocation(Hid hid) const {
    const std::size_t index = (hid >> 5) & (largePages_ ? 0x3FFF : 0x7FF);
    const std::size_t blockIndex = hid >> (largePages_ ? 19 : 16);
    if (!hnidIsHid(hid) || index == 0 || blockIndex >= pages_->blocks.size()) return std::nullopt;
    const Block& block = this->block(blockIndex);
    if (index >= block.starts.size()) return std::nullopt;
    const std::size_t begin = block.starts[index - 1];
    const std::size_t end = block.starts[index];
    return std::span<const std::uint8_t>(*block.bytes).subspan(begin, end - begin);
}

std::vector<std::uint8_t> HeapOnNode::readHnid(std::uint32_t hnid) const {
    if (hnidIsHid(hnid)) {
        const auto bytes = get(hnid);
        return {bytes.begin(), bytes.end()};
    }
    return subnodeOf(hnid).read();
}

std::uint64_t HeapOnNode::hnidSize(std::uint32_t hnid) const {
    if (hnidIsHid(hnid)) return get(hnid).size();
    return subnodeOf(hnid).size();
}

bool HeapOnNode::isValueReference(std::uint32_t slot) const {
    if (slot == 0) return true;
    return hnidIsHid(slot) ? allocation(slot).has_value() : node_.subnode(slot).has_value();
}

ndb::Node HeapOnNode::subnodeOf(std::uint32_t hnid) const {
    auto sub = node_.subnode(hnid);
    if (!sub) damaged(node_.nid(), "names subnode " + hex(hnid) + ", which is missing");
    return *sub;
}

}  // namespace pst::ltp
