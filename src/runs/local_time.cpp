/*
 * Converts between time values, local calendar fields and their texts by way of the C library's
 * mktime and localtime. LocalFields is the one place that calls the platform's localtime variant,
 * and the other conversions from an instant go through it. FieldsOf prepares the fields for mktime
 * and strftime. Results are checked against the representable span on the way in and on the way
 * out, so callers get an empty optional or text instead of a wrong date.
 */
#include "runs/local_time.h"

#include <ctime>

namespace runs {
namespace {

bool IsRepresentable(std::int64_t timeValue) {
    return timeValue >= kFirstTimeValue && timeValue <= kLastTimeValue;
}

std::optional<std::tm> LocalTm(std::int64_t timeValue) {
    if (!IsRepresentable(timeValue)) return std::nullopt;
    return LocalFields(static_cast<std::time_t>(timeValue));
}

// The month must already be 1 to 12, since it indexes the table. February has 29 days in 2000 and
// 2024 but 28 in 1900, which divides by 100 and not by 400.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// std::tm counts years from 1900 and months from 0, so March 2026 becomes tm_year 126 and tm_mon
// 2. The weekday stays 0, which is harmless only because no format used here prints it.
std::tm FieldsOf(const LocalDateTime& local) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    return fields;
}

// The instant at which the local clock shows `local` with daylight saving on or off; none when
// the clock never shows it so (mktime then moves the fields to another time).
std::optional<std::time_t> InstantWithDaylightSaving(const LocalDateTime& local, bool daylightSaving) {
    std::tm fields = FieldsOf(local);
    fields.tm_isdst = daylightSaving ? 1 : 0;
    const std::time_t value = std::mktime(&fields);
    // Converting back shows whether mktime kept the fields. Where clocks jump from 02:00 to 03:00,
    // 02:30 read as standard time comes back as 03:30 and read as daylight time as 01:30, so
    // neither reading counts.
    const auto back = LocalFields(value);
    const bool same = back && back->tm_year == local.year - 1900 && back->tm_mon == local.month - 1 &&
                      back->tm_mday == local.day && back->tm_hour == local.hour &&
                      back->tm_min == local.minute && back->tm_sec == local.second;
    return same ? std::optional<std::time_t>(value) : std::nullopt;
}

}  // namespace

std::optional<std::tm> LocalFields(std::time_t seconds) {
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0) return std::nullopt;
#else
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
#endif
    return local;
}

LocalOccurrence OccurrenceOfLocal(const LocalDateTime& local) {
    if (local.year < 1969 || local.year > 3001) return LocalOccurrence::Once;  // outside the span
    const auto standard = InstantWithDaylightSaving(local, false);
    const auto daylight = InstantWithDaylightSaving(local, true);
    if (!standard && !daylight) return LocalOccurrence::Skipped;
    // When clocks go back, 01:30 has two different instants. Equal instants from both readings are
    // one occurrence only.
    if (standard && daylight && *standard != *daylight) return LocalOccurrence::Twice;
    return LocalOccurrence::Once;
}

std::string LocalText(const LocalDateTime& local) {
    const std::tm fields = FieldsOf(local);
    char text[128];
    // strftime returns 0 when the text does not fit, which gives an empty string. The month name
    // follows the C locale of the process.
    const std::size_t length = std::strftime(text, sizeof text, "%B %d, %Y %H:%M:%S", &fields);
    return std::string(text, length);
}

std::optional<std::int64_t> TimeValueFromLocal(const LocalDateTime& local) {
    // Years far outside the span are refused before mktime could overflow its fields.
    if (local.year < 1969 || local.year > 3001) return std::nullopt;
    std::tm fields = FieldsOf(local);
    fields.tm_isdst = -1;  // let the zone's rules decide daylight saving
    const std::time_t value = std::mktime(&fields);
    // mktime's -1 failure lies before the span, so the range test refuses it too.
    if (!IsRepresentable(static_cast<std::int64_t>(value))) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<LocalDateTime> LocalFromTimeValue(std::int64_t timeValue) {
    const auto local = LocalTm(timeValue);
    if (!local) return std::nullopt;
    return LocalDateTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                         local->tm_hour,        local->tm_min,     local->tm_sec};
}

std::string BoundText(std::int64_t timeValue) {
    const auto local = LocalTm(timeValue);
    if (!local) return {};
    char text[128];
    const std::size_t length = std::strftime(text, sizeof text, "%B %d, %Y %H:%M:%S", &*local);
    return std::string(text, length);
}

std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text) {
    // Exactly "YYYY-MM-DD HH:MM:SS": digits where digits belong, the separators between.
    static constexpr char kShape[] = "9999-99-99 99:99:99";
    if (text.size() != sizeof kShape - 1) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // At a '9' of the shape any digit will do; elsewhere the character must equal the shape's
        // own. After this loop the number lambda needs no checks, and four digits cannot overflow
        // an int.
        if (kShape[i] == '9' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const LocalDateTime local{number(0, 4), number(5, 2), number(8, 2),
                              number(11, 2), number(14, 2), number(17, 2)};
    // The month is tested before DaysInMonth uses it as an index. 2023-02-29 fails here, while an
    // hour that daylight saving skips passes, because the zone's rules are not consulted.
    if (local.month < 1 || local.month > 12 || local.day < 1 ||
        local.day > DaysInMonth(local.year, local.month) || local.hour > 23 || local.minute > 59 ||
        local.second > 59)
        return std::nullopt;
    return local;
}

}  // namespace runs
