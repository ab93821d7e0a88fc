#pragma once
// Time values: whole seconds since 1970-01-01 00:00:00 UTC, made from a local calendar
// date-time by the local time-zone rules (daylight saving decided by those rules). Only
// 1970-01-01 00:00:00 UTC to 3000-12-31 23:59:59 UTC can be represented; the date page, the
// date run and the command line all compare dates this way.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace runs {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;
    int second = 0;
};

inline constexpr std::int64_t kFirstTimeValue = 0;             // 1970-01-01 00:00:00 UTC
inline constexpr std::int64_t kLastTimeValue = 32535215999;    // 3000-12-31 23:59:59 UTC

// The local calendar fields of any instant the C library can convert.
std::optional<std::tm> LocalFields(std::time_t seconds);

// The time value of a local date-time; none when it lies outside the representable span.
std::optional<std::int64_t> TimeValueFromLocal(const LocalDateTime& local);

// How often a local calendar date-time happens under the local time-zone rules: once, never
// (the clocks skip it when daylight saving begins) or twice (they repeat it when it ends).
enum class LocalOccurrence { Once, Skipped, Twice };
LocalOccurrence OccurrenceOfLocal(const LocalDateTime& local);

// A local date-time as a bound text shows it ("%B %d, %Y %H:%M:%S"), whether it exists or not.
std::string LocalText(const LocalDateTime& local);

// The local date-time of a representable time value; none otherwise.
std::optional<LocalDateTime> LocalFromTimeValue(std::int64_t timeValue);

// What a column of the range list shows for a bound: "%B %d, %Y" and a 24-hour "HH:MM:SS", so
// that one text stands for exactly one date-time. Empty for an unrepresentable value.
std::string BoundText(std::int64_t timeValue);

// "YYYY-MM-DD HH:MM:SS" (as the command line takes a range bound); none when malformed or not
// a real calendar date-time.
std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text);

}  // namespace runs
