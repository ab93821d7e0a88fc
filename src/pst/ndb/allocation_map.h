#pragma once
// The allocation maps of a file being written. The file is cut into AMap ranges of 253,952 bytes
// from 0x4400 on; each range starts with its AMap page, whose bits say which 64-byte units of the
// range are in use. The older maps sit right after it where the format places them: a PMap every
// 8 ranges, an FMap every 496 ranges from range 128 on (the header covers the first 128), an
// FPMap every 31,744 ranges from range 8,192 on (the header covers the first 8,192).

#include <array>
#include <cstdint>
#include <vector>

#include "pst/ndb/write_format.h"

namespace pst::ndb {

constexpr std::uint64_t amapRangeStart(std::uint64_t range) {
    return kFirstAMapOffset + range * kAMapCoverage;
}
constexpr std::uint64_t amapRangeOf(std::uint64_t ib) { return (ib - kFirstAMapOffset) / kAMapCoverage; }

inline constexpr std::uint64_t kFMapFirstRange = 128;
inline constexpr std::uint64_t kFMapEvery = 496;
inline constexpr std::uint64_t kFPMapFirstRange = 128 * 8 * 8;
inline constexpr std::uint64_t kFPMapEvery = 496 * 8 * 8;

// The map pages at the start of a range, in file order (an AMap always comes first).
std::vector<std::uint8_t> mapPagesOfRange(std::uint64_t range);
// The file offset of the map page of a type in a range that has one.
std::uint64_t mapPageOffset(std::uint64_t range, std::uint8_t pageType);

// What the FMap and density list need to know of a finished range.
struct RangeSummary {
    std::uint16_t freeUnits = 0;     // 64-byte units not in use
    std::uint16_t longestFreeRun = 0;  // longest run of free units
};

// The bits of one range while it is being filled.
class AMapRange {
public:
    explicit AMapRange(std::uint64_t range);

    std::uint64_t range() const { return range_; }
    std::uint64_t start() const { return amapRangeStart(range_); }
    void markUsed(std::uint64_t ib, std::uint64_t size);  // ib and size multiples of 64, inside
    void markFree(std::uint64_t ib, std::uint64_t size);  // the same, handing space back
    RangeSummary summary() const;
    // The sealed AMap page (kPageSize bytes).
    std::vector<std::uint8_t> page(const WriteFormat& format) const;

private:
    void setUnits(std::uint64_t ib, std::uint64_t size, bool used);

    std::uint64_t range_;
    std::array<std::uint8_t, 496> bits_{};
};

// A sealed PMap or FPMap page: all bits set, so that no reader of the old maps takes any page of
// the file for free space. (The density list and AMaps are what current readers use.)
std::vector<std::uint8_t> fullMapPage(const WriteFormat& format, std::uint8_t pageType,
                                      std::uint64_t ib);

// A sealed FMap page at range `range`: one byte per range it covers, the longest free run of
// that range in 64-byte units (at most 255).
std::vector<std::uint8_t> fmapPage(const WriteFormat& format, std::uint64_t range,
                                   const std::vector<RangeSummary>& summaries);

}  // namespace pst::ndb
