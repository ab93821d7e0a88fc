#pragma once
// The split by calendar year or month: each item goes to the output of the year ("2001") or the
// month ("2001-05") of its date, the date the date-range rule uses (delivery, else submit, else
// creation time) in local time. Nothing is left out: an item without a date between 1970 and 3000
// goes to "Undated". A first walk of the selected items puts each in its output; the split then
// writes the outputs one after the other, so that one output is open at a time however many
// years or months the items span.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runs/run_context.h"
#include "runs/run_plan.h"
#include "runs/split_mode.h"

namespace runs {

inline constexpr char kUndatedOutput[] = "Undated";

// The base name of the output of an item dated `date` (none: no date) in `mode`.
std::string CalendarOutputOf(const std::optional<store::FileTime>& date, SplitMode mode);

inline constexpr std::uint32_t kNoOutput = std::numeric_limits<std::uint32_t>::max();

struct CalendarAssignment {
    std::vector<PlannedOutput> outputs;                  // by name: years or months in order, "Undated" last
    std::vector<std::shared_ptr<store::Items>> folders;  // each selected folder's items; null when unlisted
    std::vector<std::vector<std::uint32_t>> outputOf;    // [selected][position - 1]: index into outputs, or kNoOutput
    bool finished = false;                               // false when the page said stop
};

// Walks the selected items of `source` and gives each its output; the report counts them and
// notes how many are undated.
CalendarAssignment AssignCalendarOutputs(RunContext& run, const SelectedSource& source);

}  // namespace runs
