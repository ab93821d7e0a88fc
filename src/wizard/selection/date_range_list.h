#pragma once
// The ranges of the date page, in the order they were added, each as its two time values
// (what the date run compares) and its two bound texts (what the list shows). Adding refuses
// a range whose start is not before its end, a range whose texts a row already shows, a bound
// that cannot be represented, and a bound that the local clock skips or shows twice (its row
// could not say which instant it means); overlapping and nested ranges are accepted.

#include "wizard/shell/split_job.h"
#include "runs/local_time.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wizard {

namespace selection {

struct RangeTexts {
    std::string start;
    std::string end;
};

class DateRangeList {
public:
    enum class AddResult {
        Added,
        StartSkipped,  // the local clock never shows the start (daylight saving begins)
        EndSkipped,
        StartTwice,    // the local clock shows the start twice (daylight saving ends)
        EndTwice,
        Unrepresentable,
        StartNotBeforeEnd,
        Duplicate
    };

    AddResult Add(const runs::LocalDateTime& start, const runs::LocalDateTime& end);
    // Removes row `row` (0-based); the rows after it move up, keeping their order.
    void Remove(std::size_t row);

    std::size_t size() const { return m_ranges.size(); }
    // The rows as time values, the list the split job points the date run at.
    const std::vector<runs::DateRange>& ranges() const { return m_ranges; }
    const std::vector<RangeTexts>& texts() const { return m_texts; }

private:
    bool ShowsAlready(const RangeTexts& texts) const;

    std::vector<runs::DateRange> m_ranges;
    std::vector<RangeTexts> m_texts;
};

}  // namespace selection

}  // namespace wizard
