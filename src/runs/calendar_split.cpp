#include <algorithm>

#include "runs/calendar_outputs.h"
#include "runs/item_copy.h"
#include "runs/profile_attacher.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {
namespace {

// The outputs of a calendar split, written one after the other from the assignment of a first
// walk: each receives the whole folder tree and the items of its year or month from every
// selected folder, and is pruned and closed before the next one opens.
class CalendarSplit {
public:
    explicit CalendarSplit(RunContext& run) : m_run(run), m_source(OpenSelectedSource(run)) {}

    void Run() {
        SessionCloser sourceCloser(*m_source.session);
        m_assignment = AssignCalendarOutputs(m_run, m_source);
        if (!m_assignment.finished) return;
        ProfileAttacher attacher(m_run);
        const std::size_t count = m_assignment.outputs.size();
        if (count != 0) m_run.page.StartFolders(count);
        for (std::uint32_t output = 0; output < count && !m_run.report.halted && m_run.page.KeepRunning(); ++output) {
            const PlannedOutput& planned = m_assignment.outputs[output];
            const OutputName name = ChooseOutputName(m_run.report.outputFolder, planned.baseName, planned.number);
            m_run.page.StartFolder(output + 1, FolderLine(name.path));
            if (Write(output, name)) attacher.Attach(name);
        }
    }

private:
    // True when the output closed sound.
    bool Write(std::uint32_t output, const OutputName& name) {
        const std::uint64_t items = m_assignment.outputs[output].items;
        MirroredOutput mirrored;
        try {
            mirrored = CreateMirroredOutput(m_run, m_source.tree, name);
        } catch (const store::StoreError& error) {
            m_run.report.outputsNotCreated.Add(name.path + ": " + error.description());
            m_run.report.itemsNotCopied.Add(items, name.path + ": the " + std::to_string(items) +
                                                       " items meant for it were not copied");
            HaltAtWriteFailure(error, m_run.report);
            return false;
        }
        m_run.page.StartItems(static_cast<std::uint32_t>(items));
        m_done = 0;
        std::uint64_t copied = 0;
        for (std::size_t i = 0; i < m_source.selected.size(); ++i)
            copied += CopyShare(i, output, mirrored.twins[m_source.selected[i]]);
        const std::size_t listed = m_run.report.outputs.size();
        FinishOutput(m_run, *mirrored.session, name, copied);
        return m_run.report.outputs.size() > listed;
    }

    // The items of selected folder `i` that go to `output`, copied into the folder's twin.
    std::uint64_t CopyShare(std::size_t i, std::uint32_t output, const std::shared_ptr<store::Folder>& twin) {
        const auto& outputOf = m_assignment.outputOf[i];
        const auto& items = m_assignment.folders[i];
        if (!items || std::find(outputOf.begin(), outputOf.end(), output) == outputOf.end()) return 0;
        const SourceFolder& folder = m_source.folder(i);
        if (!twin) {
            m_run.report.foldersStoppedEarly.Add(folder.path + ": its folder could not be made in the output PST file.");
            return 0;
        }
        std::shared_ptr<store::Items> targetItems;
        try {
            targetItems = twin->FolderItems();
        } catch (const store::StoreError& error) {
            m_run.report.foldersStoppedEarly.Add(folder.path + ": " + error.description());
            return 0;
        }
        std::uint64_t copied = 0;
        for (std::uint32_t position = 1; position <= outputOf.size(); ++position) {
            if (outputOf[position - 1] != output) continue;
            if (m_run.report.halted || !m_run.page.KeepRunning()) break;
            if (CopyItemAt(m_run.page, folder.path, *items, position, *targetItems, EveryItem, m_run.report)) ++copied;
            m_run.page.ItemPosition(++m_done);
        }
        return copied;
    }

    RunContext& m_run;
    SelectedSource m_source;
    CalendarAssignment m_assignment;
    std::uint32_t m_done = 0;  // items of the open output gone through
};

}  // namespace

void RunCalendarSplit(RunContext& run) { CalendarSplit(run).Run(); }

}  // namespace runs
