#include "pst/ndb/allocation_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pst::ndb {
namespace {

constexpr std::uint64_t kUnits = 496 * 8;

// The same marks kept one flag per unit, and the summary counted from them.
RangeSummary countedSummary(const std::vector<bool>& used) {
    RangeSummary summary;
    std::uint16_t run = 0;
    for (const bool u : used) {
        run = u ? 0 : static_cast<std::uint16_t>(run + 1);
        if (!u) ++summary.freeUnits;
        summary.longestFreeRun = std::max(summary.longestFreeRun, run);
    }
    return summary;
}

// Marks that start and end inside a map byte, cover whole bytes, touch both ends of the range
// and hand space back: the map and its summary agree with a map kept unit by unit.
TEST(AMapRange, MarksAndSummaryAgreeUnitByUnit) {
    struct Mark {
        std::uint64_t unit, count;
        bool used;
    };
    const std::vector<std::vector<Mark>> cases = {
        {},
        {{0, kUnits, true}},
        {{0, 4, true}, {9, 3, true}, {13, 40, true}},
        {{3, 130, true}, {64, 17, false}},
        {{kUnits - 5, 5, true}, {100, 1, true}, {0, 1, true}},
        {{0, kUnits, true}, {7, 9, false}, {1000, 250, false}, {kUnits - 1, 1, false}},
        {{8, 8, true}, {24, 16, true}, {17, 2, true}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        AMapRange range(3);
        std::vector<bool> expected(kUnits, false);
        for (const Mark& m : cases[c]) {
            const std::uint64_t ib = range.start() + m.unit * kBlockAlignment;
            if (m.used) {
                range.markUsed(ib, m.count * kBlockAlignment);
            } else {
                range.markFree(ib, m.count * kBlockAlignment);
            }
            std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(m.unit), m.count, m.used);
        }
        const RangeSummary want = countedSummary(expected);
        const RangeSummary got = range.summary();
        EXPECT_EQ(got.freeUnits, want.freeUnits) << "case " << c;
        EXPECT_EQ(got.longestFreeRun, want.longestFreeRun) << "case " << c;

        const auto page = range.page(WriteFormat{});
        for (std::uint64_t u = 0; u < kUnits; ++u) {
            const bool bit = (page[u / 8] & (0x80 >> (u % 8))) != 0;
            ASSERT_EQ(bit, expected[u]) << "case " << c << ", unit " << u;
        }
    }
}

}  // namespace
}  // namespace pst::ndb
