#include "cli/dry_run.h"

#include <cstdio>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>

#include "cli/command_error.h"
#include "cli/counted.h"
#include "runs/run_plan.h"
#include "runs/run_summary.h"

namespace cli {
namespace {

// "800 KB", "1.3 MB", "2.05 GB": a size in the units of --size (1 MB = 2^20 bytes).
std::string ApproximateSize(std::uint64_t bytes) {
    constexpr double kKilo = 1024.0, kMega = kKilo * 1024, kGiga = kMega * 1024;
    const double size = static_cast<double>(bytes);
    char text[32];
    if (size >= kGiga) {
        std::snprintf(text, sizeof text, "%.2f GB", size / kGiga);
    } else if (size >= kMega) {
        std::snprintf(text, sizeof text, "%.1f MB", size / kMega);
    } else {
        std::snprintf(text, sizeof text, "%.0f KB", size / kKilo);
    }
    return text;
}

}  // namespace

int DryRun(SplitProgress& progress, const runs::SplitRequest& request, std::ostream& out, std::ostream& err) {
    runs::RunPlan plan;
    try {
        plan = runs::PlanSplit(progress, request, [] { return store::CreateSession(); }, std::time(nullptr));
    } catch (const std::exception& stop) {  // EarlyStop above all: the source cannot be read
        throw CommandError(stop.what());
    }
    progress.Finish(plan.report);
    if (!plan.finished) throw CommandError("interrupted: the dry run stopped before the end");
    out << "Output folder: " << plan.outputFolder << " (a dry run: nothing was written)\n";
    for (const auto& output : plan.outputs)
        out << output.FileName() << '\t' << Counted(output.items, "item") << "\tabout "
            << ApproximateSize(output.ApproximateFileSize()) << '\n';
    if (plan.estimated)
        out << "The size rule fills each file by what it really takes: these outputs and their sizes are "
               "estimates from the items' stored sizes.\n";
    for (const auto& sentence : runs::RunSummary(plan.report, runs::SummaryOf::kDryRun)) out << sentence << '\n';
    const runs::RunReport& report = plan.report;
    for (const runs::RunFailures* failures : {&report.foldersStoppedEarly, &report.itemsNotCopied})
        for (const auto& line : failures->lines) err << "quoravel: " << line << '\n';
    return report.HasFailures() ? 1 : 0;
}

}  // namespace cli
