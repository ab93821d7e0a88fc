#include "runs/run_plan.h"

#include <algorithm>

#include "runs/calendar_outputs.h"
#include "runs/item_copy.h"
#include "runs/output_naming.h"
#include "runs/selected_items_walk.h"
#include "runs/split_run.h"
#include "runs/split_workers.h"

namespace runs {
namespace {

// A new store's file is its header area and whole ranges of its allocation map, each range
// filled by its data: what the folders, tables and B-trees take, and the items, which take about
// a tenth more than their stored sizes (their blocks' headers and trailers, their table rows and
// B-tree entries), as measured on the samples and on generated stores.
constexpr std::uint64_t kAllocationRange = 496 * 512;  // the pages one allocation map page covers
constexpr std::uint64_t kHeaderArea = store::kSmallestPstFile - kAllocationRange;
constexpr std::uint64_t kStoreBytes = 40960;
constexpr std::uint64_t kItemShareOf100 = 110;

std::uint64_t EstimatedFileSize(std::uint64_t itemBytes) {
    const std::uint64_t data = kStoreBytes + itemBytes / 100 * kItemShareOf100;
    return kHeaderArea + (data + kAllocationRange - 1) / kAllocationRange * kAllocationRange;
}

void Count(PlannedOutput& output, const store::Item& item) {
    ++output.items;
    output.itemBytes += StoredBytes(item);
}

// One output of every selected item that the rule's test takes (single, date, sender).
void PlanSingleOutput(RunContext& run, const SelectedSource& source, RunPlan& plan) {
    plan.outputs.push_back({NamesOf(run.request.mode).baseName, std::nullopt});
    const ItemFilter filter = SingleOutputFilter(run.request);
    plan.finished = WalkSelectedItems(run, source, [&](std::size_t, std::uint32_t, const store::Item& item) {
        if (const Verdict verdict = filter(item); verdict) {
            Count(plan.outputs.front(), item);
        } else {
            ++run.report.itemsLeftOut[*verdict.leftOut];
        }
    }).finished;
}

// One output per selected folder, numbered from its place.
void PlanSeparateOutputs(RunContext& run, const SelectedSource& source, RunPlan& plan) {
    for (unsigned i = 0; i < source.selected.size(); ++i)
        plan.outputs.push_back({NamesOf(kSplitSeparatePsts).baseName, i});
    plan.finished = WalkSelectedItems(run, source, [&](std::size_t selected, std::uint32_t, const store::Item& item) {
        Count(plan.outputs[selected], item);
    }).finished;
}

void PlanCalendarOutputs(RunContext& run, const SelectedSource& source, RunPlan& plan) {
    auto assignment = AssignCalendarOutputs(run, source);
    plan.outputs = std::move(assignment.outputs);
    plan.finished = assignment.finished;
}

// The size rule as it would pour the items, with each output's file estimated from its items'
// stored sizes: an output takes items while its estimate stays within the limit, and an item that
// an empty output cannot hold within it has an output of its own.
void PlanSizeOutputs(RunContext& run, const SelectedSource& source, RunPlan& plan) {
    plan.estimated = true;
    const std::uint64_t limit = run.request.outputSizeLimit;
    const auto fits = [&](const PlannedOutput& output, std::uint64_t bytes) {
        return EstimatedFileSize(output.itemBytes + bytes) <= limit;
    };
    bool open = false;
    plan.finished = WalkSelectedItems(run, source, [&](std::size_t selected, std::uint32_t position,
                                                       const store::Item& item) {
        const std::uint64_t bytes = StoredBytes(item);
        if (open && !fits(plan.outputs.back(), bytes)) open = false;
        if (!open) plan.outputs.push_back({NamesOf(kSplitBySize).baseName, static_cast<unsigned>(plan.outputs.size())});
        open = true;
        Count(plan.outputs.back(), item);
        if (plan.outputs.back().items == 1 && plan.outputs.back().ApproximateFileSize() > limit) {
            run.report.notes.push_back(ItemName(source.folder(selected).path, position, item.ItemSubject()) +
                                       " is larger than the size limit alone: it has a file of its own (" +
                                       plan.outputs.back().FileName() + ")");
            open = false;
        }
    }).finished;
}

}  // namespace

std::uint64_t StoredBytes(const store::Item& item) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, item.ItemSize()));
}

std::string PlannedOutput::FileName() const {
    return baseName + (number ? std::to_string(*number) : std::string()) + ".pst";
}

std::uint64_t PlannedOutput::ApproximateFileSize() const { return EstimatedFileSize(itemBytes); }

RunPlan PlanSplit(RunPage& page, const SplitRequest& request, const SessionFactory& createSession,
                  std::time_t started) {
    if (request.mode == kSplitNotChosen) throw EarlyStop("This split rule cannot run here.");
    RunContext run{page, request, createSession, {}};
    RunPlan plan;
    plan.outputFolder = OutputFolderPath(request.destination, NamesOf(request.mode).folderPrefix, started);
    const auto source = OpenSelectedSource(run);
    SessionCloser sourceCloser(*source.session);
    switch (request.mode) {
    case kSplitSinglePst:
    case kSplitByDate:
    case kSplitBySender: PlanSingleOutput(run, source, plan); break;
    case kSplitSeparatePsts: PlanSeparateOutputs(run, source, plan); break;
    case kSplitByYear:
    case kSplitByMonth: PlanCalendarOutputs(run, source, plan); break;
    case kSplitBySize: PlanSizeOutputs(run, source, plan); break;
    case kSplitNotChosen: break;
    }
    run.report.outputFolder = plan.outputFolder;
    for (const auto& output : plan.outputs) run.report.itemsCopied += output.items;
    plan.report = std::move(run.report);
    return plan;
}

}  // namespace runs
