/*
 * Turns a report into sentences without changing it. WordingOf picks the fixed phrases for a
 * split, a dry run or a merge; RunSummary puts the counts into them, then adds a sentence per
 * left-out reason, one when the rule took nothing, and the notes as they stand. Failures get no
 * sentence here.
 */
#include "runs/run_summary.h"

#include <numeric>

namespace runs {
namespace {

std::string Items(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

std::string Have(std::uint64_t count) { return count == 1 ? " has" : " have"; }

std::string Are(std::uint64_t count) { return count == 1 ? " is" : " are"; }

// With no default case, a compiler that warns of unhandled enumerators points here when a reason
// is added; without its own case a reason gives an empty sentence.
std::string LeftOutSentence(LeftOut reason, std::uint64_t count) {
    switch (reason) {
    case LeftOut::kNoDate: return Items(count) + Have(count) + " no date and match no range.";
    case LeftOut::kOutsideRanges: return Items(count) + Have(count) + " a date outside every range.";
    case LeftOut::kNoSenderAddress: return Items(count) + Have(count) + " no sender address and match no sender.";
    case LeftOut::kOtherSender: return Items(count) + Are(count) + " from senders that were not chosen.";
    case LeftOut::kDuplicate:
        return Items(count) + Are(count) + " the same message as an item kept in the same folder.";
    }
    return {};
}

// What the first sentence says for each kind of summary.
struct Wording {
    const char* copied;       // "Copied"
    const char* where;        // "in the selected folders"
    const char* noItems;      // when there is nothing to copy
    const char* noneMatched;  // when the rule left out every item
};

Wording WordingOf(SummaryOf what) {
    switch (what) {
    case SummaryOf::kDryRun:
        return {"Would copy", " in the selected folders.", "The selected folders hold no items: nothing would be copied.",
                "No item matches the rule: nothing would be copied."};
    case SummaryOf::kMerge:
        return {"Copied", " in the sources.", "The sources hold no items: nothing was copied.",
                "No item was copied."};
    case SummaryOf::kSplit: break;
    }
    return {"Copied", " in the selected folders.", "The selected folders hold no items: nothing was copied.",
            "No item matched the rule: nothing was copied."};
}

}  // namespace

std::vector<std::string> RunSummary(const RunReport& report, SummaryOf what) {
    const Wording wording = WordingOf(what);
    std::vector<std::string> sentences;
    if (report.itemsSelected == 0) {
        sentences.push_back(wording.noItems);
    } else {
        sentences.push_back(std::string(wording.copied) + " " + std::to_string(report.itemsCopied) + " of the " +
                            Items(report.itemsSelected) + wording.where);
    }
    // The map is ordered by reason, so these sentences follow the order of LeftOut, not the order
    // the items were met in.
    for (const auto& [reason, count] : report.itemsLeftOut) sentences.push_back(LeftOutSentence(reason, count));
    // The 64-bit start value sets the type of the running sum; a plain 0 would add the counts up
    // in an int.
    const std::uint64_t leftOut = std::accumulate(report.itemsLeftOut.begin(), report.itemsLeftOut.end(),
                                                  std::uint64_t{0}, [](auto sum, const auto& entry) { return sum + entry.second; });
    // With 10 items selected, 9 left out and 1 unreadable, this stays unsaid. The test for 0 keeps
    // an empty selection, where 0 equals 0, from getting a second sentence about nothing being
    // copied.
    if (report.itemsSelected != 0 && leftOut == report.itemsSelected) sentences.push_back(wording.noneMatched);
    sentences.insert(sentences.end(), report.notes.begin(), report.notes.end());
    return sentences;
}

}  // namespace runs
