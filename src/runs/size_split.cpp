#include <filesystem>

#include "pst/util/utf8_path.h"
#include "runs/folder_walk.h"
#include "runs/item_copy.h"
#include "runs/profile_attacher.h"
#include "runs/split_run.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {
namespace {

// The outputs of a size split, filled one after the other: each receives the whole folder tree,
// takes items while its file, once closed, stays within the limit (the store refuses the item
// that would take it past), is pruned and closed, and the refused item opens the next one. An
// item that does not fit even in an empty output gets one of its own past the limit, and the
// report says so.
class SizeSplit {
public:
    explicit SizeSplit(RunContext& run) : m_run(run), m_page(run.page) {}

    void Run() {
        m_source = OpenSelectedSource(m_run);
        SessionCloser sourceCloser(*m_source.session);
        if (!m_source.selected.empty()) StartProgress();
        for (const std::size_t index : m_source.selected) {
            if (!m_page.KeepRunning() || m_failedOutput || m_run.report.halted) break;
            CopyFolder(index);
        }
        CloseOutput();
        ProfileAttacher attacher(m_run);
        for (const auto& output : m_closed) attacher.Attach(output);
    }

private:
    void StartProgress() {
        try {
            m_page.StartItems(CountItems(m_source.tree));
        } catch (const store::StoreError& error) {
            throw EarlyStop("The source PST file " + m_run.request.sourcePath + " could not be read: " +
                            error.description());
        }
    }

    void CopyFolder(std::size_t index) {
        const std::string& folderPath = m_source.tree.folders[index].path;
        std::shared_ptr<store::Items> items;
        std::uint32_t count = 0;
        try {
            items = m_source.tree.folders[index].folder->FolderItems();
            count = items->Count();
            m_run.report.itemsSelected += count;
        } catch (const store::StoreError& error) {
            return m_run.report.foldersStoppedEarly.Add(folderPath + ": " + error.description());
        }
        m_twin.reset();
        for (std::uint32_t position = 1; position <= count && m_page.KeepRunning(); ++position) {
            if (!CopyItemAt(*items, position, count, index)) return;
            m_page.ItemPosition(++m_progress);
        }
    }

    // False when the rest of the folder cannot be copied.
    bool CopyItemAt(const store::Items& items, std::uint32_t position, std::uint32_t count, std::size_t index) {
        const std::string& folderPath = m_source.tree.folders[index].path;
        if (!OpenOutputIfNone() || !FindTwin(index)) return false;
        std::shared_ptr<store::Item> item;
        std::string subject;
        try {
            item = items.At(position);
            if (item) subject = item->ItemSubject();
        } catch (const store::StoreError& error) {
            m_run.report.itemsNotCopied.Add(ItemName(folderPath, position, subject) + ": " + error.description());
            return true;
        }
        if (!item) {
            m_run.report.itemsNotCopied.Add(ItemName(folderPath, position, "") + ": it cannot be read");
            return true;
        }
        m_page.ItemLine(SavingLine(position, count, subject));
        return CopyIntoOutput(*item, index, ItemName(folderPath, position, subject));
    }

    // An item the output has no room left for goes into the next output.
    bool CopyIntoOutput(const store::Item& item, std::size_t index, const std::string& name) {
        try {
            CopyCounted(item);
            return true;
        } catch (const store::StoreError& error) {
            if (error.code() != store::kWouldPassSizeLimit) {
                m_run.report.itemsNotCopied.Add(name + ": " + error.description());
                HaltAtWriteFailure(error, m_run.report);
                return !m_run.report.halted;
            }
        }
        if (m_itemsInOutput == 0) return CopyAlone(item, name);
        CloseOutput();
        if (!OpenOutputIfNone() || !FindTwin(index)) return false;
        return CopyIntoOutput(item, index, name);
    }

    // An item that an empty output has no room for under the limit: it has the output to itself,
    // past the limit, and the output closes behind it.
    bool CopyAlone(const store::Item& item, const std::string& name) {
        LimitOutput(std::nullopt);
        try {
            CopyCounted(item);
        } catch (const store::StoreError& error) {
            m_run.report.itemsNotCopied.Add(name + ": " + error.description());
            HaltAtWriteFailure(error, m_run.report);
            LimitOutput(m_run.request.outputSizeLimit);
            return !m_run.report.halted;
        }
        m_run.report.notes.push_back(name + " is larger than the size limit alone: it has a file of its own (" +
                                     pst::util::utf8Of(pst::util::pathFromUtf8(m_name.path).filename()) + ")");
        CloseOutput();
        return true;
    }

    void CopyCounted(const store::Item& item) {
        CopyItem(item, *m_twin);
        ++m_run.report.itemsCopied;
        ++m_itemsInOutput;
    }

    void LimitOutput(const std::optional<std::uint64_t>& bytes) {
        m_output.session->StoreList()->MainStore()->LimitFileSize(bytes);
    }

    // The limit holds for every output, or the run cannot keep it: each output takes the whole
    // folder tree before its first item.
    void RequireRoomForItems(const store::Session& output) {
        const auto bound = output.StoreList()->MainStore()->ClosedSizeBound();
        if (!bound || *bound <= m_run.request.outputSizeLimit) return;
        throw EarlyStop("The size limit of " + std::to_string(m_run.request.outputSizeLimit) +
                        " bytes is less than a new PST file with the source's folders takes (up to " +
                        std::to_string(*bound) + " bytes). Please enter a larger size.");
    }

    bool OpenOutputIfNone() {
        if (m_output.session) return true;
        if (m_failedOutput) return false;
        m_name = ChooseOutputName(m_run.report.outputFolder, NamesOf(kSplitBySize).baseName, 0u);
        try {
            auto output = CreateMirroredOutput(m_run, m_source.tree, m_name);
            RequireRoomForItems(*output.session);
            output.session->StoreList()->MainStore()->LimitFileSize(m_run.request.outputSizeLimit);
            m_output = std::move(output);
        } catch (const store::StoreError& error) {
            m_run.report.outputsNotCreated.Add(m_name.path + ": " + error.description() +
                                               " The split stopped there.");
            m_failedOutput = true;
            return false;
        }
        m_itemsInOutput = 0;
        m_twin.reset();
        return true;
    }

    bool FindTwin(std::size_t index) {
        if (m_twin) return true;
        const std::string& folderPath = m_source.tree.folders[index].path;
        const auto& twin = m_output.twins[index];
        if (!twin) {
            m_run.report.foldersStoppedEarly.Add(folderPath + ": its folder could not be made in the output PST file.");
            return false;
        }
        try {
            m_twin = twin->FolderItems();
            return true;
        } catch (const store::StoreError& error) {
            m_run.report.foldersStoppedEarly.Add(folderPath + ": " + error.description());
            return false;
        }
    }

    void CloseOutput() {
        if (!m_output.session) return;
        const std::size_t listed = m_run.report.outputs.size();
        FinishOutput(m_run, *m_output.session, m_name, m_itemsInOutput, [this] { m_page.ItemPosition(++m_progress); });
        if (m_run.report.outputs.size() > listed) m_closed.push_back(m_name);
        m_output = {};
        m_twin.reset();
    }

    RunContext& m_run;
    RunPage& m_page;
    SelectedSource m_source;
    MirroredOutput m_output;
    OutputName m_name;
    std::shared_ptr<store::Items> m_twin;  // the twin of the folder being copied, in the open output
    std::uint64_t m_itemsInOutput = 0;
    std::uint32_t m_progress = 0;
    bool m_failedOutput = false;
    std::vector<OutputName> m_closed;
};

}  // namespace

void RunSizeSplit(RunContext& run) { SizeSplit(run).Run(); }

}  // namespace runs
