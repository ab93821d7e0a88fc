#pragma once
// What a split would write, found by a walk of the source that writes nothing (a dry run): the
// outputs it would make, each with the items it would hold and their approximate size, and the
// report the split would fill (items selected, what the rule leaves out and why, what cannot be
// read). The split makes the same outputs with the same items, save for the size rule, whose
// outputs fill by what their files really take: its plan estimates them from the items' stored
// sizes.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "runs/run_page.h"
#include "runs/run_report.h"
#include "runs/session_factory.h"
#include "runs/split_request.h"

namespace runs {

struct PlannedOutput {
    std::string baseName;             // as ChooseOutputName takes it
    std::optional<unsigned> number;
    std::uint64_t items = 0;
    std::uint64_t itemBytes = 0;      // the items' stored sizes

    std::string FileName() const;     // "SizeBasedSplit2.pst", "2001-05.pst"
    // About the size of the output file: an empty store, or the items' stored sizes and what the
    // store adds to them when they take more.
    std::uint64_t ApproximateFileSize() const;
};

struct RunPlan {
    std::string outputFolder;             // the folder the split would make (and the plan does not)
    std::vector<PlannedOutput> outputs;   // in the order the split opens them
    RunReport report;                     // itemsCopied: the items the outputs would hold
    bool estimated = false;               // the outputs of the size rule are estimates
    bool finished = false;                // false when the page said stop
};

// An item's stored size (PidTagMessageSize, else the bytes it takes), never below 0.
std::uint64_t StoredBytes(const store::Item& item);

// Plans `request` on the calling thread: opens the source read-only in a session of its own and
// reads each selected item once. The page shows the walk and can stop it; it is never told to
// finish. Throws EarlyStop when the source cannot be opened or read at all.
RunPlan PlanSplit(RunPage& page, const SplitRequest& request, const SessionFactory& createSession,
                  std::time_t started);

}  // namespace runs
