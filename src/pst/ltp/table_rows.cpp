#include "pst/ltp/table_rows.h"

#include "pst/ltp/pc_builder.h"

namespace pst::ltp {
namespace {

constexpr std::uint64_t kCellSize = 8;
constexpr std::uint64_t kPageMapEntry = 2;
// A row index record (4 bytes of key, at most 4 of row number) with its share of the index levels
// above and of the page map entries of their allocations.
constexpr std::uint64_t kIndexRecord = 10;
// Every block but the last of a heap, a row matrix or a large value holds more than this.
constexpr std::uint64_t kLeastBlockData = 4000;
// A heap page's header, page map counts and first offset, and the byte that aligns its map.
constexpr std::uint64_t kHeapPageFrame = 66 + 6 + 1;
// A part's last block, and the XBLOCK, XXBLOCK, SLBLOCK and SIBLOCK that may come with it.
constexpr std::uint64_t kBlocksPerPiece = 5;

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

}  // namespace

void TableRows::addRow(std::size_t columns, const std::map<PropId, PropertyValue>& cells) {
    const std::uint64_t all = columns + 2;  // the row id and version come first
    data_ += all * kCellSize + ceilDiv(all, 8) + kIndexRecord;
    for (const auto& [id, value] : cells)
        if (!storedInline(value.type, kCellSize) && !value.bytes.empty()) addValue(value.bytes.size());
}

void TableRows::addValue(std::uint64_t size) {
    if (size <= ndb::kHeapMaxAllocation) {
        data_ += size + kPageMapEntry;
    } else {
        data_ += size;
        ++pieces_;
    }
}

void TableRows::addTable() { pieces_ += 2; }

ndb::Footprint TableRows::footprint(const ndb::WriteFormat& format) const {
    // Per block: the heap page's frame, the trailer with the padding before it, the data tree's
    // entry. Per piece: the headers, trailers and padding of its tree blocks, its entries in the
    // subnode tree.
    const std::uint64_t perBlock = kHeapPageFrame + format.blockTrailerSize() + ndb::kBlockAlignment - 1 + format.idSize();
    const std::uint64_t perPiece = 4 * (8 + format.blockTrailerSize() + ndb::kBlockAlignment - 1) +
                                   format.subnodeLeafEntrySize() + format.subnodeBranchEntrySize();
    const std::uint64_t blocks = ceilDiv(data_, kLeastBlockData) + kBlocksPerPiece * pieces_;
    return {data_ + blocks * perBlock + pieces_ * perPiece, blocks, 0};
}

}  // namespace pst::ltp
