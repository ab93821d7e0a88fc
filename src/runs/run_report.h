#pragma once
// What a split run hands to the completion dialog: where the outputs are, which outputs it
// made, and everything that could not be done. A run fills it as it goes; the dialog lists
// the outputs and, when anything failed, says so and lists what failed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runs/item_filters.h"

namespace runs {

struct RunFailures {
    std::uint64_t count = 0;
    std::vector<std::string> lines;  // one line a person can act on, per failure

    void Add(std::string line) { Add(1, std::move(line)); }
    // `n` failures told in one line.
    void Add(std::uint64_t n, std::string line) {
        count += n;
        lines.push_back(std::move(line));
    }
    bool Any() const { return count != 0; }
};

struct RunReport {
    std::string outputFolder;          // ends with the path separator
    std::vector<std::string> outputs;  // full paths of the outputs created, in the order opened
    RunFailures itemsNotCopied;        // e.g. "\\Outlook\Inbox: item 12 (Lunch): <reason>"
    RunFailures foldersStoppedEarly;   // e.g. "\\Outlook\Inbox: <reason>"
    RunFailures outputsNotCreated;     // e.g. "/dest/x.pst: <reason>"
    RunFailures profileNotAttached;    // outputs that could not be added to the mail profile
    // What a person should know of the outputs that is no failure, one line each: e.g. "\\Outlook\Inbox:
    // item 3 (Big) is larger than the size limit alone: it has a file of its own (SizeBasedSplit2.pst)".
    std::vector<std::string> notes;
    std::uint64_t itemsCopied = 0;
    std::uint64_t itemsSelected = 0;   // items in the selected folders, whether the rule took them or not
    std::map<LeftOut, std::uint64_t> itemsLeftOut;  // items the rule left out, by reason (not failures)
    // Why the run stopped before the end on its own: a write that every later write would meet
    // too (a full disk, a read-only or failing device). What was finished before it stays.
    std::optional<std::string> halted;

    bool HasFailures() const {
        return itemsNotCopied.Any() || foldersStoppedEarly.Any() || outputsNotCreated.Any() ||
               profileNotAttached.Any() || halted.has_value();
    }
};

}  // namespace runs
