#pragma once
// The sizes a writer needs for one of the two on-disk variants: the 64-bit Unicode format and the
// 32-bit ANSI format differ in the width of BIDs and offsets, and so in every trailer and entry.

#include <cstddef>
#include <cstdint>
#include <span>

#include "pst/ndb/trailer.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

inline constexpr std::size_t kPageSize = 512;
inline constexpr std::size_t kBlockAlignment = 64;
inline constexpr std::size_t kMaxBlockOnDisk = 8192;
inline constexpr std::size_t kHeapMaxAllocation = 3580;  // the largest value an HN allocation holds

// Where the fixed structures of every store sit.
inline constexpr std::uint64_t kDensityListOffset = 0x4200;
inline constexpr std::uint64_t kFirstAMapOffset = 0x4400;
// One AMap page maps 496 bytes * 8 bits * 64 bytes of the file, starting at the AMap itself.
inline constexpr std::uint64_t kAMapCoverage = 496 * 8 * 64;

// Page types of the page trailer.
inline constexpr std::uint8_t kPageBbt = 0x80;
inline constexpr std::uint8_t kPageNbt = 0x81;
inline constexpr std::uint8_t kPageFMap = 0x82;
inline constexpr std::uint8_t kPagePMap = 0x83;
inline constexpr std::uint8_t kPageAMap = 0x84;
inline constexpr std::uint8_t kPageFPMap = 0x85;
inline constexpr std::uint8_t kPageDensityList = 0x86;

// Block types of internal blocks.
inline constexpr std::uint8_t kBlockTypeXBlock = 0x01;
inline constexpr std::uint8_t kBlockTypeSubnode = 0x02;

// A BID or file offset: 8 bytes in Unicode files, 4 in ANSI files.
inline void putId(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value, bool unicode) {
    util::putLe(out, at, value, unicode ? 8 : 4);
}

struct WriteFormat {
    bool unicode = true;

    std::size_t idSize() const { return unicode ? 8 : 4; }           // a BID or file offset
    std::size_t blockTrailerSize() const { return trailerSize(unicode); }
    std::size_t maxBlockData() const { return kMaxBlockOnDisk - blockTrailerSize(); }  // 8176 / 8180
    std::size_t pageTrailerSize() const { return trailerSize(unicode); }
    std::size_t pageCrcSize() const { return kPageSize - pageTrailerSize(); }  // 496 / 500
    std::size_t headerSize() const { return unicode ? 564 : 512; }

    // B-tree pages: the entry area, then cEnt, cEntMax, cbEnt, cLevel (and 4 bytes of padding
    // in Unicode), then the page trailer.
    std::size_t btEntryArea() const { return unicode ? 488 : 496; }
    std::size_t btBranchEntrySize() const { return unicode ? 24 : 12; }
    std::size_t btBlockEntrySize() const { return unicode ? 24 : 12; }
    std::size_t btNodeEntrySize() const { return unicode ? 32 : 16; }

    // Internal blocks: XBLOCK/XXBLOCK header of 8 bytes, SLBLOCK/SIBLOCK header of 8 (4 in ANSI).
    std::size_t xblockMaxEntries() const { return (maxBlockData() - 8) / idSize(); }
    std::size_t subnodeHeaderSize() const { return unicode ? 8 : 4; }
    std::size_t subnodeLeafEntrySize() const { return 3 * idSize(); }
    std::size_t subnodeBranchEntrySize() const { return 2 * idSize(); }
    std::size_t subnodeLeafMaxEntries() const {
        return (maxBlockData() - subnodeHeaderSize()) / subnodeLeafEntrySize();
    }
    std::size_t subnodeBranchMaxEntries() const {
        return (maxBlockData() - subnodeHeaderSize()) / subnodeBranchEntrySize();
    }

    // The largest file the format allows: ANSI offsets are signed 32-bit, so an ANSI file ends at
    // the last whole AMap range below 2 GiB (the writer always fills its last range).
    std::uint64_t maxFileSize() const {
        if (unicode) return UINT64_MAX;
        constexpr std::uint64_t kTwoGiB = std::uint64_t{1} << 31;
        return kFirstAMapOffset + (kTwoGiB - kFirstAMapOffset) / kAMapCoverage * kAMapCoverage;
    }
};

constexpr std::size_t alignUp(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

}  // namespace pst::ndb
