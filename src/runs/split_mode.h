#pragma once
// The five split rules, numbered as the tree page sets them.

#include <cstdint>

namespace runs {

enum SplitMode : std::int32_t {
    kSplitNotChosen = 0,
    kSplitBySize = 1,
    kSplitByDate = 2,
    kSplitBySender = 3,
    kSplitSinglePst = 4,
    kSplitSeparatePsts = 5,
};

}  // namespace runs
