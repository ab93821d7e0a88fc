#include "runs/split_run.h"

#include <filesystem>
#include <new>
#include <stdexcept>

#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {
namespace {

// Makes the run's own output folder.
std::string MakeOutputFolder(const SplitRequest& request, std::time_t started) {
    try {
        return CreateOutputFolder(request.destination, NamesOf(request.mode).folderPrefix, started);
    } catch (const std::runtime_error& error) {
        throw EarlyStop(error.what());
    }
}

void RunWorker(RunContext& run) {
    const SplitRequest& request = run.request;
    switch (request.mode) {
    case kSplitSinglePst:
    case kSplitByDate:
    case kSplitBySender:
        return RunSingleOutputSplit(run, NamesOf(request.mode).baseName, SingleOutputFilter(request));
    case kSplitByYear:
    case kSplitByMonth:
        return RunCalendarSplit(run);
    case kSplitSeparatePsts:
        return RunSeparateFolderSplit(run);
    case kSplitBySize:
        return RunSizeSplit(run);
    case kSplitNotChosen:
        break;
    }
    throw EarlyStop("This split rule cannot run here.");
}

}  // namespace

ItemFilter SingleOutputFilter(const SplitRequest& request) {
    if (request.mode == kSplitByDate) return DateRangeTest(request.dateRanges);
    if (request.mode == kSplitBySender) return SenderTest(request.senderAddresses);
    return EveryItem;
}

ModeNames NamesOf(SplitMode mode) {
    switch (mode) {
    case kSplitBySize: return {"SizeBased_", "SizeBasedSplit"};
    case kSplitByDate: return {"DateRangeBased_", "DateRangeBased"};
    case kSplitBySender: return {"SenderEmailIDBased_", "SenderEmailIDBased"};
    case kSplitSinglePst: return {"SingleFldBased_", "SingleFldSplit"};
    case kSplitSeparatePsts: return {"SeparateFldBased_", "SeparateFldSplit"};
    case kSplitByYear: return {"YearBased_", ""};  // each output is named by its year or month
    case kSplitByMonth: return {"MonthBased_", ""};
    case kSplitNotChosen: break;
    }
    return {"", ""};
}

void RunSplit(RunPage& page, const SplitRequest& request, const SessionFactory& createSession,
              std::time_t started) {
    RunContext run{page, request, createSession, {}};
    try {
        run.report.outputFolder = MakeOutputFolder(request, started);
        RunWorker(run);
    } catch (const EarlyStop& stop) {
        return page.StoppedEarly(stop.what());
    } catch (const std::bad_alloc&) {
        return page.StoppedEarly("There is not enough memory to go on with the split.");
    } catch (const std::exception& error) {
        return page.StoppedEarly(std::string("The split failed: ") + error.what());
    }
    page.Finish(run.report);
}

}  // namespace runs
