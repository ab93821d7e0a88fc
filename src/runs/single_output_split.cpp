#include "runs/item_copy.h"
#include "runs/profile_attacher.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {

std::string FolderLine(const std::string& folderPath) {
    return "Please wait while " + folderPath + " is processing......";
}

void RunSingleOutputSplit(RunContext& run, const std::string& baseName, const ItemFilter& filter) {
    const auto source = OpenSource(run);
    SessionCloser sourceCloser(*source);
    const OutputName name = ChooseOutputName(run.report.outputFolder, baseName);
    std::unique_ptr<store::Session> output;
    std::string sourceRootPath;
    try {
        output = CreateMirroredOutput(run, *source, name);
        sourceRootPath = TopFolderOf(*source)->FolderPath();
    } catch (const store::StoreError& error) {
        throw EarlyStop("The output PST file " + name.path + " could not be created: " + error.description());
    }
    const auto& folders = run.request.selectedFolders;
    if (!folders.empty()) run.page.StartFolders(folders.size());
    std::uint64_t copied = 0;
    for (std::size_t i = 0; i < folders.size() && run.page.KeepRunning(); ++i) {
        run.page.StartFolder(i + 1, FolderLine(folders[i]));
        copied += CopyFolderItems(run.page, *source, *output, folders[i], sourceRootPath, filter, run.report);
    }
    FinishOutput(run, *output, name, copied);
    if (!run.report.outputs.empty()) ProfileAttacher(run).Attach(name);
}

}  // namespace runs
