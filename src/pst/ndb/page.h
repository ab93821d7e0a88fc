#pragma once
// Pages: the 512-byte units of the NBT and BBT (and of the allocation maps), 4 KiB in offline
// stores of the newer layout. Each ends in a trailer naming its type, its BID and the CRC of its
// data.

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/types.h"

namespace pst::ndb {

inline constexpr std::size_t kBTreePageSize = 512;
inline constexpr std::size_t kLargePageSize = 4096;

// The three layouts of a B-tree page: 512 bytes with 32-bit or 64-bit entries, or 4 KiB with
// 64-bit entries and 16-bit counts.
enum class PageLayout : std::uint8_t { Ansi, Unicode, Large };

constexpr PageLayout pageLayout(bool unicode, bool largePages) {
    return largePages ? PageLayout::Large : unicode ? PageLayout::Unicode : PageLayout::Ansi;
}
constexpr std::size_t pageSize(PageLayout layout) {
    return layout == PageLayout::Large ? kLargePageSize : kBTreePageSize;
}

enum class PageType : std::uint8_t {
    BlockBTree = 0x80,
    NodeBTree = 0x81,
    FreeMap = 0x82,
    PageMap = 0x83,
    AllocationMap = 0x84,
    FreePageMap = 0x85,
    DensityList = 0x86,
};

// One page of the NBT or BBT, parsed. Branch pages (level > 0) fill `branches`; leaf pages fill
// `blocks` (BBT) or `nodes` (NBT).
struct BTreePage {
    struct Branch {
        std::uint64_t key = 0;  // the lowest key below the child
        Bref child;
    };
    std::uint8_t level = 0;
    std::vector<Branch> branches;
    std::vector<BlockEntry> blocks;
    std::vector<NodeEntry> nodes;
};

// Checks the trailer of a page read at `ref` (type, BID, signature, CRC) and parses its entries.
// Throws pst::Error(Corrupt) naming the page and its offset.
BTreePage parseBTreePage(std::span<const std::uint8_t> page, PageLayout layout, PageType type, Bref ref);
inline BTreePage parseBTreePage(std::span<const std::uint8_t> page, bool unicode, PageType type, Bref ref) {
    return parseBTreePage(page, pageLayout(unicode, false), type, ref);
}

// Writes a page trailer for `data` (the page's first 496, 500 or 4072 bytes): used by writers and
// by tests that build pages.
void writePageTrailer(std::span<std::uint8_t> page, PageLayout layout, PageType type, Bref ref);
inline void writePageTrailer(std::span<std::uint8_t> page, bool unicode, PageType type, Bref ref) {
    writePageTrailer(page, pageLayout(unicode, false), type, ref);
}

}  // namespace pst::ndb
