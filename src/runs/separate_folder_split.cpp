/*
 * Writes one output per selected folder, taking each through creation, copying, finishing and
 * attaching before the next begins. An output that cannot be created is reported and its folder
 * skipped, while a halted run or a stop from the page ends the loop.
 */
#include "runs/item_copy.h"
#include "runs/profile_attacher.h"
#include "runs/split_run.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {

void RunSeparateFolderSplit(RunContext& run) {
    const auto source = OpenSelectedSource(run);
    SessionCloser sourceCloser(*source.session);
    ProfileAttacher attacher(run);
    const std::size_t count = source.selected.size();
    if (count != 0) run.page.StartFolders(count);
    for (std::size_t i = 0; i < count && !run.report.halted && run.page.KeepRunning(); ++i) {
        // The number is the folder's place in the selection, so a failed output does not shift the
        // later ones: the third folder asks for number 2 either way.
        const OutputName name = ChooseOutputName(run.report.outputFolder, NamesOf(kSplitSeparatePsts).baseName,
                                                 static_cast<unsigned>(i));
        MirroredOutput output;
        try {
            output = CreateMirroredOutput(run, source.tree, name);
        } catch (const store::StoreError& error) {
            run.report.outputsNotCreated.Add(name.path + ": " + error.description());
            continue;
        }
        const SourceFolder& folder = source.folder(i);
        run.page.StartFolder(i + 1, FolderLine(folder.path));
        // The twins are looked up by the folder's place in the source tree, not by its place in
        // the selection.
        const auto copied =
            CopyFolderItems(run.page, folder, output.twins[source.selected[i]], EveryItem, run.report);
        // A longer list after FinishOutput is the sign that this output was kept; otherwise there
        // is nothing to attach.
        const std::size_t listed = run.report.outputs.size();
        FinishOutput(run, *output.session, name, copied);
        if (run.report.outputs.size() > listed) attacher.Attach(name);
    }
}

}  // namespace runs
