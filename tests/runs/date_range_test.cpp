#include "runs/date_range_list.h"
#include "runs/local_time.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using runs::DateRangeList;
using Result = DateRangeList::AddResult;

using test_support::InZone;

TEST(LocalTime, TimeValuesFollowTheZoneAndStayInsideTheSpan) {
    struct Case {
        const char* zone;
        runs::LocalDateTime local;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"UTC", {1970, 1, 1, 0, 0, 0}, 0},
        {"UTC", {1969, 12, 31, 23, 59, 59}, std::nullopt},
        {"UTC", {3000, 12, 31, 23, 59, 59}, runs::kLastTimeValue},
        {"UTC", {3001, 1, 1, 0, 0, 0}, std::nullopt},
        {"UTC", {1899, 12, 30, 0, 0, 0}, std::nullopt},  // a zero OLE date
        {"UTC", {2024, 1, 5, 13, 7, 9}, 1704460029},
        {"Europe/Berlin", {1970, 1, 1, 0, 30, 0}, std::nullopt},  // 1969-12-31 23:30 UTC
        {"Europe/Berlin", {1970, 1, 1, 1, 0, 0}, 0},
        {"Europe/Berlin", {2024, 1, 15, 12, 0, 0}, 1705316400},   // winter time, UTC+1
        {"Europe/Berlin", {2024, 7, 15, 12, 0, 0}, 1721037600},   // summer time, UTC+2
        {"America/New_York", {3000, 12, 31, 18, 59, 59}, runs::kLastTimeValue},
        {"America/New_York", {3000, 12, 31, 19, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        InZone zone(c.zone);
        EXPECT_EQ(runs::TimeValueFromLocal(c.local), c.value)
            << c.zone << " " << c.local.year << "-" << c.local.month << "-" << c.local.day << " " << c.local.hour;
    }
}

TEST(LocalTime, BoundTextsNameTheLocalDateTimeWithA24HourClock) {
    InZone zone("Europe/Berlin");
    EXPECT_EQ(runs::BoundText(1721037600), "July 15, 2024 12:00:00");
    EXPECT_EQ(runs::BoundText(1721080800), "July 16, 2024 00:00:00");
    EXPECT_EQ(runs::BoundText(1721080799 - 3600 * 10), "July 15, 2024 13:59:59");
    EXPECT_EQ(runs::BoundText(-1), "");
    const auto back = runs::LocalFromTimeValue(1705316400);
    ASSERT_TRUE(back);
    EXPECT_EQ(runs::TimeValueFromLocal(*back), 1705316400);
}

TEST(LocalTime, ParsesOnlyRealDateTimesOfTheFixedForm) {
    const std::pair<const char*, bool> cases[] = {
        {"2024-02-29 23:59:59", true},  {"2023-02-29 12:00:00", false}, {"2024-13-01 00:00:00", false},
        {"2024-04-31 00:00:00", false}, {"2024-01-01 24:00:00", false}, {"2024-01-01 00:60:00", false},
        {"2024-1-01 00:00:00", false},  {"2024-01-01T00:00:00", false}, {"2024-01-01 00:00:00 ", false},
        {" 2024-01-01 00:00:00", false}, {"2024-01-01 +0:00:00", false}, {"", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(runs::ParseLocalDateTime(text).has_value(), valid) << text;
    const auto parsed = runs::ParseLocalDateTime("2024-02-29 23:59:58");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->year, 2024);
    EXPECT_EQ(parsed->month, 2);
    EXPECT_EQ(parsed->day, 29);
    EXPECT_EQ(parsed->hour, 23);
    EXPECT_EQ(parsed->minute, 59);
    EXPECT_EQ(parsed->second, 58);
}

TEST(DateRangeList, AddRefusesEqualOrReversedBoundsAndRepeatedRanges) {
    InZone zone("UTC");
    DateRangeList list;
    const runs::LocalDateTime ten{2024, 3, 1, 10, 0, 0}, tenPlusOne{2024, 3, 1, 10, 0, 1}, eleven{2024, 3, 1, 11, 0, 0};
    EXPECT_EQ(list.Add(ten, ten), Result::StartNotBeforeEnd);
    EXPECT_EQ(list.Add(eleven, ten), Result::StartNotBeforeEnd);
    EXPECT_EQ(list.Add(ten, tenPlusOne), Result::Added);
    EXPECT_EQ(list.Add(ten, tenPlusOne), Result::Duplicate);
    EXPECT_EQ(list.Add(ten, eleven), Result::Added);                 // same start, other end
    EXPECT_EQ(list.Add({2024, 3, 1, 10, 30, 0}, {2024, 3, 2, 0, 0, 0}), Result::Added);  // overlapping
    EXPECT_EQ(list.Add({1969, 12, 31, 0, 0, 0}, ten), Result::Unrepresentable);
    EXPECT_EQ(list.Add(ten, {3001, 1, 1, 0, 0, 0}), Result::Unrepresentable);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.ranges()[0].start, 1709287200);
    EXPECT_EQ(list.ranges()[0].end, 1709287201);
    EXPECT_EQ(list.texts()[1].start, "March 01, 2024 10:00:00");
    EXPECT_EQ(list.texts()[1].end, "March 01, 2024 11:00:00");
}

TEST(DateRangeList, AfternoonHoursAreNotTakenForMorningOnes) {
    // 13:30 and 01:30 must be different ranges: a 12-hour text without a marker would merge them.
    InZone zone("UTC");
    DateRangeList list;
    EXPECT_EQ(list.Add({2024, 3, 1, 1, 0, 0}, {2024, 3, 1, 1, 30, 0}), Result::Added);
    EXPECT_EQ(list.Add({2024, 3, 1, 13, 0, 0}, {2024, 3, 1, 13, 30, 0}), Result::Added);
    EXPECT_EQ(list.ranges()[1].start - list.ranges()[0].start, 12 * 3600);
}

TEST(DateRangeList, RemoveKeepsTheOtherRowsInOrder) {
    InZone zone("UTC");
    DateRangeList list;
    for (int day = 1; day <= 3; ++day) ASSERT_EQ(list.Add({2024, 5, day, 0, 0, 0}, {2024, 5, day, 1, 0, 0}), Result::Added);
    const std::vector<runs::DateRange>* shared = &list.ranges();  // what the split job points at
    list.Remove(1);
    ASSERT_EQ(shared->size(), 2u);
    EXPECT_EQ(list.texts()[0].start, "May 01, 2024 00:00:00");
    EXPECT_EQ(list.texts()[1].start, "May 03, 2024 00:00:00");
    EXPECT_EQ((*shared)[1].start, 1714694400);
    list.Remove(7);  // no such row: nothing changes
    EXPECT_EQ(list.size(), 2u);
    // A removed range can be added again.
    EXPECT_EQ(list.Add({2024, 5, 2, 0, 0, 0}, {2024, 5, 2, 1, 0, 0}), Result::Added);
}

}  // namespace
