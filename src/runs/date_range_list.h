#pragma once
// The ranges of a date split, in the order they were added, each as its two time values (what
// the date run compares) and its two bound texts (what the date page's list shows). Adding
// refuses a bound that the local clock skips or shows twice (no one instant could stand for it),
// a bound that cannot be represented, a range whose start is not before its end, and a range
// whose texts a row already shows; overlapping and nested ranges are accepted. The date page and
// the command line take their ranges through this list, so that both refuse the same ranges.

#include <cstddef>
#include <string>
#include <vector>

#include "runs/date_range.h"
#include "runs/local_time.h"

namespace runs {

struct RangeTexts {
    std::string start;
    std::string end;
};

class DateRangeList {
public:
    // In the order Add checks them.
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

    AddResult Add(const LocalDateTime& start, const LocalDateTime& end);
    // Removes row `row` (0-based); the rows after it move up, keeping their order.
    void Remove(std::size_t row);

    std::size_t size() const { return m_ranges.size(); }
    // The rows as time values, the list the date run is given.
    const std::vector<DateRange>& ranges() const { return m_ranges; }
    const std::vector<RangeTexts>& texts() const { return m_texts; }

private:
    bool ShowsAlready(const RangeTexts& texts) const;

    std::vector<DateRange> m_ranges;
    std::vector<RangeTexts> m_texts;
};

// The message that refuses a bound the local clock skips or shows twice (`result` one of
// StartSkipped to EndTwice), naming the bound as the user gave it, so that no time is moved or
// picked for the user without a word.
std::string DaylightSavingMessage(DateRangeList::AddResult result, const LocalDateTime& start,
                                  const LocalDateTime& end);

}  // namespace runs
