#pragma once
// The trailer that ends every block and every page of the 512-byte layouts. Its first two bytes
// are the block's or the page's own (a block's data size; a page's type, twice); then come the
// signature, the CRC and the BID: CRC (4 bytes) before BID (8) in Unicode files, BID (4) before
// CRC (4) in ANSI files. The blocks and pages of the 4 KiB layout begin their longer trailers as
// Unicode files do. Blocks, pages, the page writer and the check read and write it here.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pst::ndb {

constexpr std::size_t trailerSize(bool unicode) { return unicode ? 16 : 12; }
// Where the CRC lies in a trailer.
constexpr std::size_t trailerCrcOffset(bool unicode) { return unicode ? 4 : 8; }

// What follows the two bytes of the block's or the page's own.
struct TrailerTail {
    std::uint16_t signature = 0;
    std::uint32_t crc = 0;
    std::uint64_t bid = 0;
};

// The tail of the trailer that starts at `trailer` (trailerSize bytes).
TrailerTail readTrailerTail(std::span<const std::uint8_t> trailer, bool unicode);
// Writes the tail of the trailer that starts at `trailer`; its first two bytes are left as they are.
void writeTrailerTail(std::span<std::uint8_t> trailer, bool unicode, const TrailerTail& tail);

}  // namespace pst::ndb
