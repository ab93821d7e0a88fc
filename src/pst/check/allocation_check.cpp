#include "pst/check/allocation_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/allocation_map.h"
#include "pst/ndb/block.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/trailer.h"
#include "pst/ndb/write_format.h"
#include "pst/check/unit_map.h"
#include "pst/util/little_endian.h"

namespace pst::check {

namespace {

using util::hex;

constexpr std::size_t kMapBytes = 496;
constexpr std::size_t kUnitsPerRange = kMapBytes * 8;

bool bitSet(const std::vector<std::uint8_t>& bits, std::uint64_t index) {
    return (bits[index / 8] & (0x80 >> (index % 8))) != 0;
}

class AllocationCheck {
public:
    explicit AllocationCheck(const FileLayout& layout) : layout_(layout), format_{layout.unicode()} {}

    void run() {
        const std::uint64_t end = layout_.end();
        rangeCount_ = end > ndb::kFirstAMapOffset ? (end - ndb::kFirstAMapOffset + ndb::kAMapCoverage - 1) / ndb::kAMapCoverage : 0;
        readMaps();
        checkOverlaps();
        if (layout_.header.amapValid == 0) {
            layout_.problems.warning("header: the allocation maps are marked invalid, so they were not compared with the blocks in use");
        } else {
            checkAMaps();
            checkHeaderTotals();
        }
        checkPMaps();
        checkFMaps();
        checkDensityList();
    }

private:
    Problems& problems() const { return layout_.problems; }

    // The bits of a map page (496 bytes), after its trailer checks; nullopt when it is unsound
    // (reported).
    std::optional<std::vector<std::uint8_t>> readMapPage(std::uint64_t ib, std::uint8_t type) {
        const std::string name = std::string(mapPageName(type)) + " page at offset " + hex(ib);
        std::vector<std::uint8_t> page(ndb::kPageSize);
        try {
            layout_.file.read(ib, page);
        } catch (const Error& e) {
            problems().error(name + ": cannot be read (" + withoutPreamble(e.what()) + ")");
            return std::nullopt;
        }
        const std::size_t t = format_.pageCrcSize();
        const std::span<const std::uint8_t> bytes(page);
        const ndb::TrailerTail tail = ndb::readTrailerTail(bytes.subspan(t), format_.unicode);
        std::string wrong;
        if (page[t] != type || page[t + 1] != type) wrong = "is not a page of that kind";
        else if (tail.crc != ndb::crc32(bytes.first(t))) wrong = "fails its CRC";
        else if (tail.bid != ib) wrong = "names another offset (" + hex(tail.bid) + ")";
        if (!wrong.empty()) {
            problems().error(name + ": " + wrong);
            return std::nullopt;
        }
        const auto from = page.begin() + (format_.unicode ? 0 : 4);
        return std::vector<std::uint8_t>(from, from + kMapBytes);
    }

    void readMaps() {
        for (std::uint64_t range = 0; range < rangeCount_; ++range) {
            for (const std::uint8_t type : ndb::mapPagesOfRange(range)) {
                const std::uint64_t ib = ndb::mapPageOffset(range, type);
                mapPages_.push_back({ib, ndb::kPageSize, UsedRange::Kind::MapPage, type, 0});
                auto bits = ib + ndb::kPageSize <= layout_.end() ? readMapPage(ib, type) : std::nullopt;
                if (ib + ndb::kPageSize > layout_.end()) {
                    problems().error(std::string(mapPageName(type)) + " page at offset " + hex(ib) + ": lies past the end of the file");
                }
                if (type == ndb::kPageAMap) amaps_.push_back(std::move(bits));
                if (type == ndb::kPagePMap) pmaps_.push_back(std::move(bits));
                if (type == ndb::kPageFMap) fmaps_.emplace_back(range, std::move(bits));
            }
        }
    }

    // Every structure in use, each time in the same order: the B-tree pages, the blocks of the
    // BBT, the map pages. Built as they are visited, so that no list of them all is kept.
    template <typename Visit>
    void forEachUsed(Visit visit) const {
        for (const auto& page : layout_.pages) visit(page);
        for (const auto& entry : layout_.blocks) {
            visit(UsedRange{entry.offset, static_cast<std::uint32_t>(ndb::blockStoredSize(entry.size, layout_.unicode())),
                            UsedRange::Kind::Block, 0, entry.bid});
        }
        for (const auto& page : mapPages_) visit(page);
    }

    // Pages and blocks lie inside the file; map pages may lie past its end (reported).
    std::uint64_t usedEnd() const {
        std::uint64_t end = layout_.end();
        for (const auto& page : mapPages_) end = std::max(end, page.ib + page.size);
        return end;
    }

    // Each structure marks its units of the file; one that finds a unit marked already overlaps
    // the structure that marked it, which a second pass names.
    void checkOverlaps() const {
        UnitMap units(usedEnd());
        std::vector<std::pair<UsedRange, std::uint64_t>> overlapping;  // a structure, the first unit it found taken
        forEachUsed([&](const UsedRange& range) {
            if (const auto taken = units.mark(range.ib, range.size)) overlapping.emplace_back(range, *taken);
        });
        if (overlapping.empty()) return;
        const auto owners = firstOwners(overlapping);
        for (const auto& [range, unit] : overlapping) {
            const UsedRange& owner = owners.at(unit);
            problems().error(range.what() + " at offset " + hex(range.ib) + ": overlaps " + owner.what() + " at offset " + hex(owner.ib));
        }
    }

    // For each unit found taken, the structure that marked it: the first, in the marking order,
    // that covers it. Each unit is looked for until it is found, so a damaged file with many
    // overlaps still takes one pass.
    std::map<std::uint64_t, UsedRange> firstOwners(const std::vector<std::pair<UsedRange, std::uint64_t>>& overlapping) const {
        std::set<std::uint64_t> unowned;
        for (const auto& [range, unit] : overlapping) unowned.insert(unit);
        std::map<std::uint64_t, UsedRange> owners;
        forEachUsed([&](const UsedRange& range) {
            for (auto it = unowned.lower_bound(range.ib); it != unowned.end() && *it < range.ib + range.size;) {
                owners.emplace(*it, range);
                it = unowned.erase(it);
            }
        });
        return owners;
    }

    void checkAMaps() const {
        forEachUsed([&](const UsedRange& range) {
            const std::uint64_t first = range.ib;
            const std::uint64_t last = range.ib + range.size - 1;
            if (first < ndb::kFirstAMapOffset || last >= layout_.end()) return;  // reported by the walks
            for (std::uint64_t ib = first; ib <= last; ib += ndb::kBlockAlignment) {
                if (!allocated(ib)) {
                    problems().error(range.what() + " at offset " + hex(range.ib) + ": is not marked allocated in the AMap at " +
                                     hex(ndb::amapRangeStart(ndb::amapRangeOf(ib))) + " (unit at " + hex(ib) + ")");
                    break;
                }
            }
        });
    }

    bool allocated(std::uint64_t ib) const {
        const std::uint64_t range = ndb::amapRangeOf(ib);
        if (range >= amaps_.size() || !amaps_[range]) return true;  // the map itself is reported
        return bitSet(*amaps_[range], (ib - ndb::amapRangeStart(range)) / ndb::kBlockAlignment);
    }

    std::uint64_t freeUnits(const std::vector<std::uint8_t>& bits) const {
        std::uint64_t free = 0;
        for (std::uint64_t unit = 0; unit < kUnitsPerRange; ++unit) free += bitSet(bits, unit) ? 0 : 1;
        return free;
    }

    std::uint64_t longestFreeRun(const std::vector<std::uint8_t>& bits) const {
        std::uint64_t run = 0, longest = 0;
        for (std::uint64_t unit = 0; unit < kUnitsPerRange; ++unit) {
            run = bitSet(bits, unit) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    }

    void checkHeaderTotals() const {
        std::uint64_t free = 0;
        for (const auto& bits : amaps_) {
            if (!bits) return;  // a total over an unreadable map means nothing
            free += freeUnits(*bits) * ndb::kBlockAlignment;
        }
        if (free != layout_.header.amapFree) {
            problems().warning("header: says the AMaps hold " + std::to_string(layout_.header.amapFree) +
                               " free bytes but they hold " + std::to_string(free));
        }
        if (rangeCount_ > 0 && layout_.header.lastAMap != ndb::amapRangeStart(rangeCount_ - 1)) {
            problems().warning("header: names " + hex(layout_.header.lastAMap) + " as the last AMap, which is at " +
                               hex(ndb::amapRangeStart(rangeCount_ - 1)));
        }
    }

    // A PMap covers eight AMap ranges, one bit per 512-byte page; a page in use that it shows
    // as free could be handed out again by a client that still allocates pages from it.
    void checkPMaps() const {
        for (const auto& page : layout_.pages) {
            if (page.ib < ndb::kFirstAMapOffset || page.ib + page.size > layout_.end()) continue;
            const std::uint64_t index = (page.ib - ndb::kFirstAMapOffset) / ndb::kPageSize;
            const std::uint64_t pmap = index / kUnitsPerRange;
            if (pmap >= pmaps_.size() || !pmaps_[pmap]) continue;
            if (!bitSet(*pmaps_[pmap], index % kUnitsPerRange)) {
                problems().error(page.what() + ": is marked free in the PMap at " + hex(ndb::mapPageOffset(pmap * 8, ndb::kPagePMap)));
            }
        }
    }

    // Each FMap byte promises the longest free run of one AMap range; a promise larger than
    // the range holds points a client at space that is in use.
    void checkFMaps() const {
        for (const auto& [firstRange, bits] : fmaps_) {
            if (!bits) continue;
            for (std::uint64_t i = 0; i < kMapBytes && firstRange + i < amaps_.size(); ++i) {
                const auto& amap = amaps_[firstRange + i];
                if (!amap) continue;
                const std::uint64_t actual = std::min<std::uint64_t>(longestFreeRun(*amap), 255);
                if ((*bits)[i] > actual) {
                    problems().error("FMap page at offset " + hex(ndb::mapPageOffset(firstRange, ndb::kPageFMap)) +
                                     ": promises a free run of " + std::to_string((*bits)[i]) + " units in the AMap range at " +
                                     hex(ndb::amapRangeStart(firstRange + i)) + ", which has at most " + std::to_string(actual));
                }
            }
        }
    }

    void checkDensityList() const;

    const FileLayout& layout_;
    ndb::WriteFormat format_;
    std::uint64_t rangeCount_ = 0;
    std::vector<UsedRange> mapPages_;
    std::vector<std::optional<std::vector<std::uint8_t>>> amaps_;  // one per range
    std::vector<std::optional<std::vector<std::uint8_t>>> pmaps_;  // one per eight ranges
    std::vector<std::pair<std::uint64_t, std::optional<std::vector<std::uint8_t>>>> fmaps_;  // (first range, bits)
};

// The density list is optional (older files lack it): checked only when the page at its place
// says it is one. Its entries name AMap ranges and their free units. It only guides where new
// data goes and clients rebuild it, so whatever is wrong with it is a warning: stale entries
// (files shortened by other programs keep ranges they no longer have), and pages left unsealed
// (a CRC and signature of 0, as some writers leave them) that every reader opens.
void AllocationCheck::checkDensityList() const {
    std::vector<std::uint8_t> page(ndb::kPageSize);
    try {
        layout_.file.read(ndb::kDensityListOffset, page);
    } catch (const Error&) {
        return;  // a file this short is reported by every other check
    }
    const std::size_t t = format_.pageCrcSize();
    if (page[t] != ndb::kPageDensityList || page[t + 1] != ndb::kPageDensityList) return;
    const std::string name = "density list at offset " + hex(ndb::kDensityListOffset);
    const std::span<const std::uint8_t> bytes(page);
    const std::uint32_t crc = ndb::readTrailerTail(bytes.subspan(t), format_.unicode).crc;
    if (crc != ndb::crc32(bytes.first(t))) return problems().warning(name + ": fails its CRC");

    const std::size_t count = page[1];
    const std::size_t capacity = (format_.unicode ? 476 : 480) / 4;
    if (count > capacity) return problems().warning(name + ": lists " + std::to_string(count) + " ranges, more than it holds");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t entry = util::le32(&page[8 + 4 * i]);
        const std::uint32_t range = entry & 0xFFFFF;
        const std::uint32_t freeSlots = entry >> 20;
        if (range >= rangeCount_) {
            problems().warning(name + ": entry " + std::to_string(i) + " names AMap range " + std::to_string(range) +
                             ", past the end of the file");
        } else if (layout_.header.amapValid != 0 && amaps_[range] && freeSlots > freeUnits(*amaps_[range])) {
            problems().warning(name + ": entry " + std::to_string(i) + " says the AMap range at " +
                               hex(ndb::amapRangeStart(range)) + " has " + std::to_string(freeSlots) +
                               " free units, but it has " + std::to_string(freeUnits(*amaps_[range])));
        }
    }
}

}  // namespace

void checkAllocation(const FileLayout& layout) { AllocationCheck(layout).run(); }

}  // namespace pst::check
