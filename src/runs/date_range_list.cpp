/*
 * Keeps two lists in step, the time values a run compares and the texts a page shows, so that one
 * row index fits both. A new range passes through its checks in a fixed order and reaches the
 * lists only after the last, so a refused range changes nothing. A refusal caused by a clock
 * change can then be turned into a message naming the bound concerned.
 */
#include "runs/date_range_list.h"

#include <algorithm>
#include <cctype>

namespace runs {
namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // The form of std::equal with both ends given returns false for texts of different lengths.
    // The casts matter because std::tolower is undefined for a negative char.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

DateRangeList::AddResult DateRangeList::Add(const LocalDateTime& start, const LocalDateTime& end) {
    const LocalOccurrence startOccurs = OccurrenceOfLocal(start);
    const LocalOccurrence endOccurs = OccurrenceOfLocal(end);
    // Both bounds are tested for a skipped time before either is tested for a repeated one: a
    // start that occurs twice with an end that is skipped gives EndSkipped.
    if (startOccurs == LocalOccurrence::Skipped) return AddResult::StartSkipped;
    if (endOccurs == LocalOccurrence::Skipped) return AddResult::EndSkipped;
    if (startOccurs == LocalOccurrence::Twice) return AddResult::StartTwice;
    if (endOccurs == LocalOccurrence::Twice) return AddResult::EndTwice;
    const auto startValue = TimeValueFromLocal(start);
    const auto endValue = TimeValueFromLocal(end);
    if (!startValue || !endValue) return AddResult::Unrepresentable;
    // The texts come from the time values, so a row shows exactly the instants it compares.
    RangeTexts texts{BoundText(*startValue), BoundText(*endValue)};
    if (*startValue >= *endValue) return AddResult::StartNotBeforeEnd;
    if (ShowsAlready(texts)) return AddResult::Duplicate;
    m_ranges.push_back({*startValue, *endValue});
    m_texts.push_back(std::move(texts));
    return AddResult::Added;
}

bool DateRangeList::ShowsAlready(const RangeTexts& texts) const {
    return std::any_of(m_texts.begin(), m_texts.end(), [&](const RangeTexts& row) {
        return EqualIgnoringCase(row.start, texts.start) && EqualIgnoringCase(row.end, texts.end);
    });
}

void DateRangeList::Remove(std::size_t row) {
    // A row past the end is ignored; erasing there would be undefined.
    if (row >= m_ranges.size()) return;
    m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(row));
    m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(row));
}

std::string DaylightSavingMessage(DateRangeList::AddResult result, const LocalDateTime& start,
                                  const LocalDateTime& end) {
    using Result = DateRangeList::AddResult;
    // Any result but these two is worded as the end bound, so the caller passes only the four
    // clock results.
    const bool isStart = result == Result::StartSkipped || result == Result::StartTwice;
    const std::string bound = std::string("The ") + (isStart ? "start" : "end") + " date and time " +
                              LocalText(isStart ? start : end);
    if (result == Result::StartSkipped || result == Result::EndSkipped)
        return bound + " does not exist in this time zone: the clocks skip that hour when daylight saving "
                       "time begins. Please choose another time.";
    return bound + " happens twice in this time zone: the clocks repeat that hour when daylight saving "
                   "time ends. Please choose a time outside that hour.";
}

}  // namespace runs
