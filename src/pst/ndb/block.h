#pragma once
// Blocks: a node's data and its internal trees, stored in 64-byte units with a trailer naming the
// data size, the BID and the CRC of the data. Offline stores with 4 KiB pages store blocks in
// 512-byte units with a longer trailer, hold up to 64 KiB in a block and may compress its data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/trailer.h"
#include "pst/ndb/types.h"

namespace pst::ndb {

inline constexpr std::size_t kMaxBlockSize = 8192;  // data, padding and trailer

constexpr std::size_t blockTrailerSize(bool unicode) { return trailerSize(unicode); }
constexpr std::size_t maxBlockData(bool unicode) { return kMaxBlockSize - blockTrailerSize(unicode); }

// Bytes a block of `dataSize` takes in the file: data and trailer, rounded up to 64.
constexpr std::size_t blockStoredSize(std::size_t dataSize, bool unicode) {
    return (dataSize + blockTrailerSize(unicode) + 63) / 64 * 64;
}

inline constexpr std::size_t kLargeBlockTrailerSize = 24;
inline constexpr std::size_t kLargeBlockAlignment = 512;
inline constexpr std::size_t kMaxLargeBlockData = 65536 - kLargeBlockTrailerSize;

constexpr std::size_t largeBlockStoredSize(std::size_t dataSize) {
    return (dataSize + kLargeBlockTrailerSize + kLargeBlockAlignment - 1) / kLargeBlockAlignment *
           kLargeBlockAlignment;
}

// Checks the trailer of a block read as `stored` (blockStoredSize bytes) against its BBT entry:
// size, BID, signature and CRC. Returns the data bytes. Throws pst::Error(Corrupt) naming the
// block and its offset.
std::span<const std::uint8_t> checkBlock(std::span<const std::uint8_t> stored, bool unicode,
                                         const BlockEntry& entry);

// The same for a block of the 4 KiB layout (largeBlockStoredSize bytes); its trailer must also
// name the inflated size the BBT entry gives. The data returned is still compressed.
std::span<const std::uint8_t> checkLargeBlock(std::span<const std::uint8_t> stored, const BlockEntry& entry);

// Writes the trailer of a block whose data is already in `stored`: for writers and tests.
void writeBlockTrailer(std::span<std::uint8_t> stored, bool unicode, const BlockEntry& entry);
// The same with the CRC of the data already known (a block copied unchanged keeps its CRC).
void writeBlockTrailer(std::span<std::uint8_t> stored, bool unicode, const BlockEntry& entry,
                       std::uint32_t crc);

// The same for a block of the 4 KiB layout: for tests that build such files.
void writeLargeBlockTrailer(std::span<std::uint8_t> stored, const BlockEntry& entry);

// A block's bytes as a file stores them (still encoded, without padding or trailer) and the CRC
// its trailer holds for them.
struct StoredBlock {
    std::vector<std::uint8_t> bytes;
    std::uint32_t crc = 0;
};

// The CRC in the trailer of a block read as `stored`.
std::uint32_t trailerCrc(std::span<const std::uint8_t> stored, bool unicode);

}  // namespace pst::ndb
