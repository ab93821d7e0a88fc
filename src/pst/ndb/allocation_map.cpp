/*
 * Lays out and fills the map pages that open the ranges of a file. mapPagesOfRange() alone decides
 * which pages a range has, and mapPageOffset() derives positions from its order. An AMapRange
 * gathers the units used in one range, then yields its sealed page and the summary that fmapPage()
 * reads.
 */
#include "pst/ndb/allocation_map.h"

#include <algorithm>

#include "pst/ndb/page_writer.h"

namespace pst::ndb {

namespace {

// ANSI map pages keep 4 bytes of padding before their bits.
std::size_t mapBitsOffset(const WriteFormat& format) { return format.unicode ? 0 : 4; }

// Map pages carry no signature; their BID is their own file offset.
std::vector<std::uint8_t> sealedMapPage(const WriteFormat& format, std::vector<std::uint8_t> page,
                                        std::uint8_t type, std::uint64_t ib) {
    sealPage(format, page, type, ib, 0);
    return page;
}

}  // namespace

// The order of the pushes is the order in the file. Range 0 has an AMap and a PMap, range 1 only
// an AMap, range 128 an AMap, a PMap and an FMap.
std::vector<std::uint8_t> mapPagesOfRange(std::uint64_t range) {
    std::vector<std::uint8_t> pages{kPageAMap};
    if (range % 8 == 0) pages.push_back(kPagePMap);
    if (range >= kFMapFirstRange && (range - kFMapFirstRange) % kFMapEvery == 0) {
        pages.push_back(kPageFMap);
    }
    if (range >= kFPMapFirstRange && (range - kFPMapFirstRange) % kFPMapEvery == 0) {
        pages.push_back(kPageFPMap);
    }
    return pages;
}

// The range must have a page of this type: for one it lacks, the result is the offset just past
// its last map page.
std::uint64_t mapPageOffset(std::uint64_t range, std::uint8_t pageType) {
    const auto pages = mapPagesOfRange(range);
    const auto at = std::find(pages.begin(), pages.end(), pageType) - pages.begin();
    return amapRangeStart(range) + kPageSize * static_cast<std::uint64_t>(at);
}

AMapRange::AMapRange(std::uint64_t range) : range_(range) {}

void AMapRange::markUsed(std::uint64_t ib, std::uint64_t size) { setUnits(ib, size, true); }

void AMapRange::markFree(std::uint64_t ib, std::uint64_t size) { setUnits(ib, size, false); }

// A block of 8 KB covers 128 units: whole bytes are set at once, only the ends bit by bit.
void AMapRange::setUnits(std::uint64_t ib, std::uint64_t size, bool used) {
    const std::uint64_t units = bits_.size() * 8;
    std::uint64_t unit = std::min(units, (ib - start()) / kBlockAlignment);
    // Both ends are clamped to the 3,968 units of the range. For 1,280 bytes from unit 5, end is
    // 25: units 5 to 7 are set singly, bytes 1 and 2 whole, and unit 24 singly.
    const std::uint64_t end = std::min(units, unit + size / kBlockAlignment);
    auto setBit = [&](std::uint64_t u) {
        // The first unit of a byte is its highest bit.
        const auto mask = static_cast<std::uint8_t>(0x80 >> (u % 8));
        bits_[u / 8] = static_cast<std::uint8_t>(used ? bits_[u / 8] | mask : bits_[u / 8] & ~mask);
    };
    for (; unit < end && unit % 8 != 0; ++unit) setBit(unit);
    const std::uint64_t wholeEnd = end - end % 8;
    // When the units end within the byte they start in, wholeEnd lies before unit and a fill would
    // run backwards.
    if (unit < wholeEnd) {
        std::fill(bits_.begin() + static_cast<std::ptrdiff_t>(unit / 8),
                  bits_.begin() + static_cast<std::ptrdiff_t>(wholeEnd / 8), used ? 0xFF : 0x00);
        unit = wholeEnd;
    }
    for (; unit < end; ++unit) setBit(unit);
}

// Whole bytes used or free, the common case, count at once; the others bit by bit.
RangeSummary AMapRange::summary() const {
    std::size_t free = 0;
    std::size_t run = 0;
    std::size_t longest = 0;
    for (const std::uint8_t byte : bits_) {
        if (byte == 0xFF) {
            run = 0;
        } else if (byte == 0x00) {
            free += 8;
            run += 8;
        } else {
            // From the high bit down, as setUnits() places them, so that a run carries over from
            // byte to byte: F0 00 0F holds one free run of 4 + 8 + 4 = 16 units.
            for (int bit = 7; bit >= 0; --bit) {
                if ((byte >> bit) & 1) {
                    run = 0;
                } else {
                    ++free;
                    ++run;
                }
                longest = std::max(longest, run);
            }
        }
        longest = std::max(longest, run);
    }
    return {static_cast<std::uint16_t>(free), static_cast<std::uint16_t>(longest)};
}

std::vector<std::uint8_t> AMapRange::page(const WriteFormat& format) const {
    std::vector<std::uint8_t> page(kPageSize, 0);
    std::copy(bits_.begin(), bits_.end(), page.begin() + static_cast<std::ptrdiff_t>(mapBitsOffset(format)));
    return sealedMapPage(format, std::move(page), kPageAMap, start());
}

std::vector<std::uint8_t> fullMapPage(const WriteFormat& format, std::uint8_t pageType,
                                      std::uint64_t ib) {
    std::vector<std::uint8_t> page(kPageSize, 0);
    const std::size_t from = mapBitsOffset(format);
    std::fill(page.begin() + static_cast<std::ptrdiff_t>(from),
              page.begin() + static_cast<std::ptrdiff_t>(from + 496), 0xFF);
    return sealedMapPage(format, std::move(page), pageType, ib);
}

std::vector<std::uint8_t> fmapPage(const WriteFormat& format, std::uint64_t range,
                                   const std::vector<RangeSummary>& summaries) {
    std::vector<std::uint8_t> page(kPageSize, 0);
    const std::size_t from = mapBitsOffset(format);
    // Ranges past the end of the summaries keep a zero byte, meaning no free run.
    for (std::uint64_t i = 0; i < kFMapEvery && range + i < summaries.size(); ++i) {
        // A run of 300 units is stored as 255; the cast alone would make it 44.
        const auto run = std::min<std::uint16_t>(summaries[range + i].longestFreeRun, 255);
        page[from + i] = static_cast<std::uint8_t>(run);
    }
    return sealedMapPage(format, std::move(page), kPageFMap, mapPageOffset(range, kPageFMap));
}

}  // namespace pst::ndb
