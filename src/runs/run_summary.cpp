#include "runs/run_summary.h"

#include <numeric>

namespace runs {
namespace {

std::string Items(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

std::string Have(std::uint64_t count) { return count == 1 ? " has" : " have"; }

std::string Are(std::uint64_t count) { return count == 1 ? " is" : " are"; }

std::string LeftOutSentence(LeftOut reason, std::uint64_t count) {
    switch (reason) {
    case LeftOut::kNoDate: return Items(count) + Have(count) + " no date and match no range.";
    case LeftOut::kOutsideRanges: return Items(count) + Have(count) + " a date outside every range.";
    case LeftOut::kNoSenderAddress: return Items(count) + Have(count) + " no sender address and match no sender.";
    case LeftOut::kOtherSender: return Items(count) + Are(count) + " from senders that were not chosen.";
    }
    return {};
}

}  // namespace

std::vector<std::string> RunSummary(const RunReport& report) {
    std::vector<std::string> sentences;
    if (report.itemsSelected == 0) {
        sentences.push_back("The selected folders hold no items: nothing was copied.");
    } else {
        sentences.push_back("Copied " + std::to_string(report.itemsCopied) + " of the " +
                            Items(report.itemsSelected) + " in the selected folders.");
    }
    for (const auto& [reason, count] : report.itemsLeftOut) sentences.push_back(LeftOutSentence(reason, count));
    const std::uint64_t leftOut = std::accumulate(report.itemsLeftOut.begin(), report.itemsLeftOut.end(),
                                                  std::uint64_t{0}, [](auto sum, const auto& entry) { return sum + entry.second; });
    if (report.itemsSelected != 0 && leftOut == report.itemsSelected)
        sentences.push_back("No item matched the rule: nothing was copied.");
    sentences.insert(sentences.end(), report.notes.begin(), report.notes.end());
    return sentences;
}

}  // namespace runs
