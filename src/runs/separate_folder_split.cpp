#include "runs/item_copy.h"
#include "runs/profile_attacher.h"
#include "runs/split_run.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {

void RunSeparateFolderSplit(RunContext& run) {
    const auto source = OpenSource(run);
    SessionCloser sourceCloser(*source);
    std::string sourceRootPath;
    try {
        sourceRootPath = TopFolderOf(*source)->FolderPath();
    } catch (const store::StoreError& error) {
        throw EarlyStop("The source PST file " + run.request.sourcePath +
                        " could not be read: " + error.description());
    }
    ProfileAttacher attacher(run);
    const auto& folders = run.request.selectedFolders;
    if (!folders.empty()) run.page.StartFolders(folders.size());
    for (std::size_t i = 0; i < folders.size() && run.page.KeepRunning(); ++i) {
        const OutputName name = ChooseOutputName(run.report.outputFolder, NamesOf(kSplitSeparatePsts).baseName,
                                                 static_cast<unsigned>(i));
        std::unique_ptr<store::Session> output;
        try {
            output = CreateMirroredOutput(run, *source, name);
        } catch (const store::StoreError& error) {
            run.report.outputsNotCreated.Add(name.path + ": " + error.description());
            continue;
        }
        run.page.StartFolder(i + 1, FolderLine(folders[i]));
        const auto copied =
            CopyFolderItems(run.page, *source, *output, folders[i], sourceRootPath, EveryItem, run.report);
        const std::size_t listed = run.report.outputs.size();
        FinishOutput(run, *output, name, copied);
        if (run.report.outputs.size() > listed) attacher.Attach(name);
    }
}

}  // namespace runs
