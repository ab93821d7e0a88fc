#pragma once
// The workers of the split rules. Each fills run.report and throws EarlyStop when the run cannot
// go on at all; the frame (split_run.h) does the rest.

#include <string>

#include "runs/item_filters.h"
#include "runs/run_context.h"

namespace runs {

// One output holding every selected folder's items that pass `filter`: the single split, and
// through it the date and the sender splits.
void RunSingleOutputSplit(RunContext& run, const std::string& baseName, const ItemFilter& filter);

// One output per selected folder, numbered from the folder's position.
void RunSeparateFolderSplit(RunContext& run);

// Numbered outputs filled one after the other until the sizes of their items pass the limit.
void RunSizeSplit(RunContext& run);

// One output per calendar year or month of the items' dates (calendar_outputs.h).
void RunCalendarSplit(RunContext& run);

// The item test of the rules that write one output: every item (single), the date ranges
// (date) or the sender addresses (sender).
ItemFilter SingleOutputFilter(const SplitRequest& request);

// "Please wait while \\Outlook\Inbox is processing......"
std::string FolderLine(const std::string& folderPath);

}  // namespace runs
