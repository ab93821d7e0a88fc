#pragma once
// `quoravel split ... --dry-run`: what the split would write, from a walk of the source that
// writes nothing (runs/run_plan.h). Prints the output folder the split would make, then one line
// per output with its file name, item count and approximate size, then what the split would
// copy and leave out and why; whatever could not be read goes to standard error. Exit 0 when the
// split would copy everything it selects, 1 otherwise.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "cli/split_progress.h"
#include "runs/split_request.h"

namespace cli {

int DryRun(SplitProgress& progress, const runs::SplitRequest& request, std::ostream& out, std::ostream& err);

// "800 KB", "1.3 MB", "2.05 GB": a size in the units of --size (1 MB = 2^20 bytes).
std::string ApproximateSize(std::uint64_t bytes);

}  // namespace cli
