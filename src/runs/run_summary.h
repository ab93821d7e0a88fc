#pragma once
// What a run did, in sentences a person reads at its end: how many items the selected folders
// hold, how many were copied, what the rule left out and why, and the run's notes. The command
// line prints them and the completion dialog shows them, so a run that copies nothing says so.
// A dry run's plan says the same of what the split would do, and a merge of what it copied from
// its sources.

#include <string>
#include <vector>

#include "runs/run_report.h"

namespace runs {

enum class SummaryOf { kSplit, kDryRun, kMerge };

std::vector<std::string> RunSummary(const RunReport& report, SummaryOf what = SummaryOf::kSplit);

}  // namespace runs
