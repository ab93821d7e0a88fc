#include "runs/calendar_outputs.h"

#include <cstdio>
#include <map>

#include "runs/item_filters.h"
#include "runs/local_time.h"
#include "runs/selected_items_walk.h"

namespace runs {
namespace {

// The outputs in the order of their names, which is the order of the years and months ("Undated"
// sorts after every digit); `outputOf` follows.
void SortByName(CalendarAssignment& assignment) {
    std::map<std::string, std::uint32_t> byName;
    for (std::uint32_t index = 0; index < assignment.outputs.size(); ++index)
        byName.emplace(assignment.outputs[index].baseName, index);
    std::vector<PlannedOutput> sorted;
    std::vector<std::uint32_t> newIndex(assignment.outputs.size());
    for (const auto& [name, index] : byName) {
        newIndex[index] = static_cast<std::uint32_t>(sorted.size());
        sorted.push_back(std::move(assignment.outputs[index]));
    }
    assignment.outputs = std::move(sorted);
    for (auto& folder : assignment.outputOf)
        for (auto& output : folder)
            if (output != kNoOutput) output = newIndex[output];
}

std::string UndatedNote(std::uint64_t count) {
    const std::string file = std::string(kUndatedOutput) + ".pst.";
    if (count == 1) return "1 item has no date between 1970 and 3000: it goes to " + file;
    return std::to_string(count) + " items have no date between 1970 and 3000: they go to " + file;
}

}  // namespace

std::string CalendarOutputOf(const std::optional<store::FileTime>& date, SplitMode mode) {
    const auto time = date ? TimeValueOfFileTime(*date) : std::nullopt;
    const auto local = time ? LocalFromTimeValue(*time) : std::nullopt;
    if (!local) return kUndatedOutput;
    char name[16];
    if (mode == kSplitByMonth) {
        std::snprintf(name, sizeof name, "%04d-%02d", local->year, local->month);
    } else {
        std::snprintf(name, sizeof name, "%04d", local->year);
    }
    return name;
}

CalendarAssignment AssignCalendarOutputs(RunContext& run, const SelectedSource& source) {
    CalendarAssignment assignment;
    assignment.outputOf.resize(source.selected.size());
    std::map<std::string, std::uint32_t> indexOf;  // in the order the walk met them
    const auto walked = WalkSelectedItems(run, source, [&](std::size_t selected, std::uint32_t position,
                                                           const store::Item& item) {
        const std::string name = CalendarOutputOf(ItemDate(item), run.request.mode);
        const std::uint64_t bytes = StoredBytes(item);
        const auto [entry, added] = indexOf.try_emplace(name, static_cast<std::uint32_t>(assignment.outputs.size()));
        if (added) assignment.outputs.push_back({name, std::nullopt});
        PlannedOutput& output = assignment.outputs[entry->second];
        ++output.items;
        output.itemBytes += bytes;
        auto& outputOf = assignment.outputOf[selected];
        if (outputOf.size() < position) outputOf.resize(position, kNoOutput);
        outputOf[position - 1] = entry->second;
    });
    assignment.folders = walked.folders;
    assignment.finished = walked.finished;
    SortByName(assignment);
    if (!assignment.outputs.empty() && assignment.outputs.back().baseName == kUndatedOutput) {
        run.report.notes.push_back(UndatedNote(assignment.outputs.back().items));
    }
    return assignment;
}

}  // namespace runs
