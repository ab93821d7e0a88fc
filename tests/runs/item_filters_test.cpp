// The date and sender tests of the date and sender splits.

#include "runs/item_filters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "runs/local_time.h"
#include "store/store_error.h"

namespace {

// The tests build items in memory with dates given in seconds since 1970, convert those to 100-ns
// file times, and pass the items to the predicates that DateRangeTest and SenderTest return. A
// property left empty throws on reading, which is how the tests reach the missing-date and
// missing-sender paths. Range bounds are plain seconds, some of them taken from local clock times,
// so those tests set the time zone before computing them.
constexpr store::FileTime kUnitsPerSecond = 10'000'000;
constexpr store::FileTime kUnixEpoch = 116'444'736'000'000'000;  // 1970-01-01 in 100-ns units since 1601

// FileTimeOf(150) is 116'444'736'000'000'000 + 1'500'000'000. Negative seconds are accepted and
// land before 1970, which the out-of-range cases need.
store::FileTime FileTimeOf(std::int64_t timeValue) { return kUnixEpoch + timeValue * kUnitsPerSecond; }

// Only what the tests read: the two dates (either may be missing) and the sender address.
class DatedItem : public store::Item {
public:
    std::optional<store::FileTime> primary, fallback;
    // Starts as a readable, empty address; only nullopt makes the getter throw.
    std::optional<std::string> sender = "";

    std::string ItemSubject() const override { return {}; }
    std::string MessageClass() const override { return "IPM.Note"; }
    std::string SenderEmailAddress() const override { return sender ? *sender : Missing<std::string>(); }
    std::string SenderName() const override { return {}; }
    store::FileTime ItemPrimaryDate() const override { return primary ? *primary : Missing<store::FileTime>(); }
    store::FileTime ItemFallbackDate() const override { return fallback ? *fallback : Missing<store::FileTime>(); }
    std::int64_t ItemSize() const override { return 0; }
    std::string InternetMessageId() const override { return {}; }
    std::string ItemBody() const override { return {}; }
    bool ItemFlagA() const override { return false; }
    void ItemFlagA(bool) override {}
    bool ItemFlagB() const override { return false; }
    void ItemFlagB(bool) override {}
    void CopyItemTo(store::Item&) const override {}
    void SaveItem() override {}

private:
    // Declared to return Value so that it can stand as one arm of the getters' conditional
    // expressions, although it always throws.
    template <class Value>
    [[noreturn]] static Value Missing() {
        throw store::StoreError(0x8004010F, "The item has no such property.");
    }
};

// Leaves the fallback date empty, so a match can only come from the primary date.
DatedItem At(std::int64_t timeValue) {
    DatedItem item;
    item.primary = FileTimeOf(timeValue);
    return item;
}

// The result depends on the zone in force, so callers set TZ and call tzset first. The dereference
// relies on the local time having a value.
std::int64_t Local(int y, int mo, int d, int h, int mi, int s) {
    return *runs::TimeValueFromLocal({y, mo, d, h, mi, s});
}

TEST(TimeValueOfFileTime, OnlyFrom1970To3000) {
    EXPECT_EQ(runs::TimeValueOfFileTime(kUnixEpoch), 0);
    EXPECT_EQ(runs::TimeValueOfFileTime(kUnixEpoch - 1), std::nullopt);  // 100 ns before 1970
    EXPECT_EQ(runs::TimeValueOfFileTime(0), std::nullopt);                // 1601
    // The last second is itself accepted; one second more gives no value.
    EXPECT_EQ(runs::TimeValueOfFileTime(FileTimeOf(runs::kLastTimeValue)), runs::kLastTimeValue);
    EXPECT_EQ(runs::TimeValueOfFileTime(FileTimeOf(runs::kLastTimeValue + 1)), std::nullopt);
    // Adds 0.9999999 s, which is dropped rather than rounded up to 1001.
    EXPECT_EQ(runs::TimeValueOfFileTime(FileTimeOf(1000) + kUnitsPerSecond - 1), 1000);  // whole seconds
}

TEST(DateRangeTest, BothBoundsIncluded) {
    setenv("TZ", "UTC", 1);
    // setenv changes only the environment; tzset makes the C library read the new zone before
    // Local uses it.
    tzset();
    const auto start = Local(2024, 5, 6, 10, 0, 0), end = Local(2024, 5, 6, 11, 0, 0);
    const auto test = runs::DateRangeTest({{start, end}});
    EXPECT_TRUE(test(At(start)));
    EXPECT_TRUE(test(At(end)));
    EXPECT_TRUE(test(At(start + 1800)));
    EXPECT_FALSE(test(At(start - 1)));
    EXPECT_FALSE(test(At(end + 1)));
}

TEST(DateRangeTest, AnyRangeMatchesAndNoRangeMatchesEveryRepresentableDate) {
    const auto twoRanges = runs::DateRangeTest({{100, 200}, {1'000'000, 2'000'000}});
    EXPECT_TRUE(twoRanges(At(150)));
    EXPECT_TRUE(twoRanges(At(1'500'000)));
    // 500 lies in the gap between the two ranges, so they are not merged into one span from 100 to
    // 2'000'000.
    EXPECT_FALSE(twoRanges(At(500)));
    // An empty list lifts the range limit but not the need for a date that converts to a time
    // value.
    const auto noRange = runs::DateRangeTest({});
    EXPECT_TRUE(noRange(At(0)));
    EXPECT_FALSE(noRange(At(-2 * 86400)));  // 1969-12-30
    DatedItem zeroDate;
    // The date is present but means 1601, which has no time value, so the item is refused even
    // without a range.
    zeroDate.primary = 0;
    EXPECT_FALSE(noRange(zeroDate));
}

// Reading an absent date throws StoreError; the predicate has to turn that into a try of the
// fallback, and into false when both are absent.
TEST(DateRangeTest, FallsBackToTheSecondDateAndSkipsItemsWithNone) {
    const auto test = runs::DateRangeTest({{100, 200}});
    DatedItem fallbackOnly;
    fallbackOnly.fallback = FileTimeOf(150);
    EXPECT_TRUE(test(fallbackOnly));
    EXPECT_FALSE(test(DatedItem{}));  // no date at all: not copied, and no failure
}

// Across the spring change in Berlin the local bounds of a range are turned into instants by the
// zone's rules: 01:30 CET is 00:30 UTC, 03:30 CEST is 01:30 UTC.
TEST(DateRangeTest, ARangeAcrossADaylightSavingChange) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const auto start = Local(2026, 3, 29, 1, 30, 0), end = Local(2026, 3, 29, 3, 30, 0);
    // The clock readings are two hours apart, but the hour from 02:00 to 03:00 is skipped, leaving
    // 3600 seconds.
    EXPECT_EQ(end - start, 3600);
    const auto test = runs::DateRangeTest({{start, end}});
    EXPECT_TRUE(test(At(start + 3599)));
    EXPECT_FALSE(test(At(end + 1)));
    // TZ belongs to the whole process, so Berlin must not stay in force for tests that run later.
    setenv("TZ", "UTC", 1);
    tzset();
}

TEST(SenderTest, ExactMatchCaseAndBlanksCount) {
    // The repeated address shows that duplicates in the list do no harm.
    const auto test = runs::SenderTest({"ann@example.com", "", "ann@example.com"});
    // Takes an optional so that nullopt can stand for an address that cannot be read, as distinct
    // from an empty one.
    const auto from = [](std::optional<std::string> sender) {
        DatedItem item;
        item.sender = std::move(sender);
        return item;
    };
    EXPECT_TRUE(test(from("ann@example.com")));
    EXPECT_FALSE(test(from("Ann@example.com")));
    EXPECT_FALSE(test(from("ann@example.com ")));
    EXPECT_TRUE(test(from("")));              // an empty address was chosen
    EXPECT_FALSE(test(from(std::nullopt)));   // unreadable: not copied, not a failure
    // An empty sender is no wildcard: it matches only when the list holds an empty entry.
    EXPECT_FALSE(runs::SenderTest({"x@y"})(from("")));
}

}  // namespace
