#include "pst/ndb/footprint.h"

#include "pst/ndb/block_writer.h"

namespace pst::ndb {
namespace {

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// An internal block: a header and `entries` entries of `entrySize` bytes.
Footprint internalBlock(const WriteFormat& format, std::size_t header, std::uint64_t entries, std::size_t entrySize) {
    return {blockFootprint(format, header + entries * entrySize), 1, 0};
}

}  // namespace

Footprint dataBlocksFootprint(const WriteFormat& format, std::uint64_t count, std::uint64_t size) {
    // Each block is padded to the alignment after its trailer.
    return {size + count * (format.blockTrailerSize() + kBlockAlignment - 1), count, 0};
}

Footprint dataTreeFootprint(const WriteFormat& format, std::uint64_t leaves) {
    constexpr std::size_t kHeader = 8;
    const std::uint64_t perX = format.xblockMaxEntries();
    if (leaves <= 1) return {};
    if (leaves <= perX) return internalBlock(format, kHeader, leaves, format.idSize());
    const std::uint64_t xblocks = ceilDiv(leaves, perX);
    Footprint tree = internalBlock(format, kHeader, xblocks, format.idSize());
    for (std::uint64_t first = 0; first < leaves; first += perX)
        tree += internalBlock(format, kHeader, std::min(perX, leaves - first), format.idSize());
    return tree;
}

Footprint subnodeTreeFootprint(const WriteFormat& format, std::uint64_t entries) {
    const std::uint64_t perLeaf = format.subnodeLeafMaxEntries();
    const std::size_t header = format.subnodeHeaderSize();
    if (entries == 0) return {};
    if (entries <= perLeaf) return internalBlock(format, header, entries, format.subnodeLeafEntrySize());
    Footprint tree = internalBlock(format, header, ceilDiv(entries, perLeaf), format.subnodeBranchEntrySize());
    for (std::uint64_t first = 0; first < entries; first += perLeaf)
        tree += internalBlock(format, header, std::min(perLeaf, entries - first), format.subnodeLeafEntrySize());
    return tree;
}

}  // namespace pst::ndb
