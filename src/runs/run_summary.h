#pragma once
// What a run did, in sentences a person reads at its end: how many items the selected folders
// hold, how many were copied, what the rule left out and why, and the run's notes. The command
// line prints them and the completion dialog shows them, so a run that copies nothing says so.

#include <string>
#include <vector>

#include "runs/run_report.h"

namespace runs {

std::vector<std::string> RunSummary(const RunReport& report);

}  // namespace runs
