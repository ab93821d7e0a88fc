#pragma once
// The split rules: the five the tree page has always offered, numbered as it sets them, then one
// file per calendar year or month of the items' dates.

#include <cstdint>

namespace runs {

enum SplitMode : std::int32_t {
    kSplitNotChosen = 0,
    kSplitBySize = 1,
    kSplitByDate = 2,
    kSplitBySender = 3,
    kSplitSinglePst = 4,
    kSplitSeparatePsts = 5,
    kSplitByYear = 6,
    kSplitByMonth = 7,
};

}  // namespace runs
