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

std::uint64_t mapPageOffset(std::uint64_t range, std::uint8_t pageType) {
    const auto pages = mapPagesOfRange(range);
    const auto at = std::find(pages.begin(), pages.end(), pageType) - pages.begin();
    return amapRangeStart(range) + kPageSize * static_cast<std::uint64_t>(at);
}

AMapRange::AMapRange(std::uint64_t range) : range_(range) {}

void AMapRange::markUsed(std::uint64_t ib, std::uint64_t size) {
    const std::uint64_t first = (ib - start()) / kBlockAlignment;
    const std::uint64_t count = size / kBlockAlignment;
    for (std::uint64_t unit = first; unit < first + count && unit < bits_.size() * 8; ++unit) {
        bits_[unit / 8] = static_cast<std::uint8_t>(bits_[unit / 8] | (0x80 >> (unit % 8)));
    }
}

void AMapRange::markFree(std::uint64_t ib, std::uint64_t size) {
    const std::uint64_t first = (ib - start()) / kBlockAlignment;
    const std::uint64_t count = size / kBlockAlignment;
    for (std::uint64_t unit = first; unit < first + count && unit < bits_.size() * 8; ++unit) {
        bits_[unit / 8] = static_cast<std::uint8_t>(bits_[unit / 8] & ~(0x80 >> (unit % 8)));
    }
}

RangeSummary AMapRange::summary() const {
    std::size_t free = 0;
    std::size_t run = 0;
    std::size_t longest = 0;
    for (std::size_t unit = 0; unit < bits_.size() * 8; ++unit) {
        const bool used = (bits_[unit / 8] & (0x80 >> (unit % 8))) != 0;
        if (used) {
            run = 0;
            continue;
        }
        ++free;
        longest = std::max(longest, ++run);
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
    for (std::uint64_t i = 0; i < kFMapEvery && range + i < summaries.size(); ++i) {
        const auto run = std::min<std::uint16_t>(summaries[range + i].longestFreeRun, 255);
        page[from + i] = static_cast<std::uint8_t>(run);
    }
    return sealedMapPage(format, std::move(page), kPageFMap, mapPageOffset(range, kPageFMap));
}

}  // namespace pst::ndb
