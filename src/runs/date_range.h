#pragma once
// One row of the date page's range list: both bounds as time values (seconds since
// 1970-01-01 00:00:00 UTC), start strictly before end.

#include <cstdint>

namespace runs {

struct DateRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

}  // namespace runs
