#include "pst/ndb/density_list_writer.h"

#include <algorithm>
#include <numeric>

#include "pst/util/little_endian.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/page_writer.h"

namespace pst::ndb {

std::size_t densityListCapacity(const WriteFormat& format) { return format.unicode ? 119 : 120; }

std::vector<std::uint8_t> buildDensityList(const WriteFormat& format,
                                           const std::vector<RangeSummary>& summaries, Bid pageBid) {
    std::vector<std::uint32_t> order(summaries.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return summaries[a].freeUnits > summaries[b].freeUnits;
    });
    order.resize(std::min(order.size(), densityListCapacity(format)));

    std::vector<std::uint8_t> page(kPageSize, 0);
    util::putU8(page, 0, kDensityListBackfillComplete);
    util::putU8(page, 1, static_cast<std::uint8_t>(order.size()));
    const auto current = static_cast<std::uint32_t>(summaries.empty() ? 0 : summaries.size() - 1);
    util::putU32(page, 4, current);  // the range new data would go to: the last one
    for (std::size_t i = 0; i < order.size(); ++i) {
        // 20 bits of AMap page number, 12 bits of free 64-byte units.
        const std::uint32_t entry = (order[i] & 0xFFFFFu) |
                                    (static_cast<std::uint32_t>(summaries[order[i]].freeUnits & 0xFFF) << 20);
        util::putU32(page, 8 + 4 * i, entry);
    }
    sealPage(format, page, kPageDensityList, pageBid, blockSignature(kDensityListOffset, pageBid));
    return page;
}

}  // namespace pst::ndb
