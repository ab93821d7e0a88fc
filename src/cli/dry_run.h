#pragma once
// `quoravel split ... --dry-run`: what the split would write, from a walk of the source that
// writes nothing (runs/run_plan.h). Prints the output folder the split would make, then one line
// per output with its file name, item count and approximate size, then what the split would
// copy and leave out and why; whatever could not be read goes to standard error. Exit 0 when the
// split would copy everything it selects, 1 otherwise.

#include <iosfwd>

#include "cli/split_progress.h"
#include "runs/split_request.h"

namespace cli {

int DryRun(SplitProgress& progress, const runs::SplitRequest& request, std::ostream& out, std::ostream& err);

}  // namespace cli
