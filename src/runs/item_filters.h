#pragma once
// The item tests of the date and the sender split. An item that has no date, or whose sender
// cannot be read, does not match: it is left out without being counted as a failure, and the
// rest of its folder is still tested.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runs/date_range.h"
#include "store/contract.h"

namespace runs {

// Why a rule leaves an item out (a merge with duplicates removed leaves out kDuplicate).
enum class LeftOut { kNoDate, kOutsideRanges, kNoSenderAddress, kOtherSender, kDuplicate };

// A rule's answer for one item: taken (true), or left out for a reason.
struct Verdict {
    std::optional<LeftOut> leftOut;
    explicit operator bool() const { return !leftOut; }
};
inline constexpr Verdict kTaken{};

// Says whether an item is copied, and why not.
using ItemFilter = std::function<Verdict(const store::Item&)>;

// Every item passes (the single and separate splits).
Verdict EveryItem(const store::Item&);

// The time value (seconds since 1970-01-01 00:00:00 UTC) of a stored date (100-ns units since
// 1601); none outside 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC.
std::optional<std::int64_t> TimeValueOfFileTime(store::FileTime fileTime);

// The delivery time, else the submit or creation time; none when the item has neither.
std::optional<store::FileTime> ItemDate(const store::Item& item);

// Copy when the item's date lies in any range, both bounds included; with no ranges every
// representable date matches. A date that cannot be represented never matches.
ItemFilter DateRangeTest(std::vector<DateRange> ranges);

// Copy when the item's sender address equals one of `addresses` exactly (case counts).
ItemFilter SenderTest(std::vector<std::string> addresses);

}  // namespace runs
