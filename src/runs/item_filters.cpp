/*
 * Decides, item by item, whether a run copies an item and, when it does not, for which reason.
 * DateRangeTest takes a date from ItemDate, turns it into a time value with TimeValueOfFileTime
 * and compares it with the ranges in whole seconds; SenderTest looks the sender address up in a
 * set. A StoreError raised while a date or an address is read ends here as a verdict and does not
 * reach the caller of the filter.
 */
#include "runs/item_filters.h"

#include <algorithm>
#include <unordered_set>

#include "runs/local_time.h"
#include "store/store_error.h"

namespace runs {
namespace {

constexpr std::int64_t kFileTimeUnitsPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

}  // namespace

Verdict EveryItem(const store::Item&) { return kTaken; }

// 116444736000000000 units divide to 11644473600 seconds and so give time value 0. Parts of a
// second are dropped, so an item dated 23:59:59.9 still lies in a range that ends at 23:59:59.
std::optional<std::int64_t> TimeValueOfFileTime(store::FileTime fileTime) {
    std::int64_t seconds = fileTime / kFileTimeUnitsPerSecond;
    if (fileTime % kFileTimeUnitsPerSecond < 0) --seconds;  // round towards the earlier second
    const std::int64_t timeValue = seconds - kSecondsFrom1601To1970;
    if (timeValue < kFirstTimeValue || timeValue > kLastTimeValue) return std::nullopt;
    return timeValue;
}

std::optional<store::FileTime> ItemDate(const store::Item& item) {
    try {
        return item.ItemPrimaryDate();
    } catch (const store::StoreError&) {
    }
    // Has a try block of its own, so that a primary date that cannot be read does not keep the
    // fallback from being tried.
    try {
        return item.ItemFallbackDate();
    } catch (const store::StoreError&) {
    }
    return std::nullopt;
}

ItemFilter DateRangeTest(std::vector<DateRange> ranges) {
    return [ranges = std::move(ranges)](const store::Item& item) {
        const auto date = ItemDate(item);
        if (!date) return Verdict{LeftOut::kNoDate};
        const auto time = TimeValueOfFileTime(*date);
        if (!time) return Verdict{LeftOut::kOutsideRanges};
        // Comes after the conversion: a date outside the span is left out even when there are no
        // ranges.
        if (ranges.empty()) return kTaken;
        const bool inRange = std::any_of(ranges.begin(), ranges.end(), [&](const DateRange& range) {
            return range.start <= *time && *time <= range.end;
        });
        return inRange ? kTaken : Verdict{LeftOut::kOutsideRanges};
    };
}

ItemFilter SenderTest(std::vector<std::string> addresses) {
    // A set: a run may name every sender of a store, hundreds of them, and tests every item.
    std::unordered_set<std::string> chosen(addresses.begin(), addresses.end());
    return [chosen = std::move(chosen)](const store::Item& item) {
        std::string address;
        try {
            address = item.SenderEmailAddress();
        } catch (const store::StoreError&) {
            return Verdict{LeftOut::kNoSenderAddress};
        }
        return chosen.count(address) != 0 ? kTaken : Verdict{LeftOut::kOtherSender};
    };
}

}  // namespace runs
