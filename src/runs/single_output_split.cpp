/*
 * Copies the items that the filter takes from all selected folders into one output that mirrors
 * the source's folders. The output is created before the page shows any folder, and is finished
 * and attached after the last one.
 */
#include "runs/item_copy.h"
#include "runs/profile_attacher.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {

std::string FolderLine(const std::string& folderPath) {
    return "Please wait while " + folderPath + " is processing......";
}

void RunSingleOutputSplit(RunContext& run, const std::string& baseName, const ItemFilter& filter) {
    const auto source = OpenSelectedSource(run);
    SessionCloser sourceCloser(*source.session);
    const OutputName name = ChooseOutputName(run.report.outputFolder, baseName);
    MirroredOutput output;
    try {
        output = CreateMirroredOutput(run, source.tree, name);
    } catch (const store::StoreError& error) {
        // With a single output there is nothing to go on with, so a failed creation ends the run
        // instead of being noted in the report.
        throw EarlyStop("The output PST file " + name.path + " could not be created: " + error.description());
    }
    const std::size_t count = source.selected.size();
    if (count != 0) run.page.StartFolders(count);
    std::uint64_t copied = 0;
    for (std::size_t i = 0; i < count && !run.report.halted && run.page.KeepRunning(); ++i) {
        const SourceFolder& folder = source.folder(i);
        run.page.StartFolder(i + 1, FolderLine(folder.path));
        copied += CopyFolderItems(run.page, folder, output.twins[source.selected[i]], filter, run.report);
    }
    // Reached after a stop or a halt too, so the items copied until then still go through the
    // finishing step.
    FinishOutput(run, *output.session, name, copied);
    if (!run.report.outputs.empty()) ProfileAttacher(run).Attach(name);
}

}  // namespace runs
