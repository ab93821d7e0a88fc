/*
 * Merges several source files into one new store on the calling thread. RunMerge builds a Merge,
 * whose Run copies the sources in request order and closes the output only after the last one. The
 * output session, the merged folder tree and the duplicate record live as long as the Merge, so
 * later sources join what earlier ones made. Whatever prevents a whole file is thrown as an
 * exception, and RunMerge turns it into one StoppedEarly call; otherwise it calls Finish.
 */
#include "runs/merge_run.h"

#include <new>
#include <optional>

#include "runs/duplicate_items.h"
#include "runs/item_copy.h"
#include "runs/merged_folder_tree.h"
#include "runs/run_context.h"
#include "runs/split_workers.h"
#include "store/store_error.h"

namespace runs {
namespace {

class Merge {
public:
    Merge(RunPage& page, const MergeRequest& request, const SessionFactory& createSession)
        : m_page(page), m_request(request), m_createSession(createSession) {}

    // Throws EarlyStop when no file can be written; the unfinished one is then removed.
    RunReport Run() {
        // Also guarantees that m_output exists when CloseSession is called below, since the first
        // CopySource makes it or throws.
        if (m_request.sources.empty()) throw EarlyStop("A merge needs at least one source PST file.");
        for (std::size_t i = 0; i < m_request.sources.size(); ++i) {
            CopySource(m_request.sources[i]);
            // Tested before the stop, so a write failure is reported as such even when the user
            // has also pressed stop.
            if (m_report.halted)
                throw EarlyStop(m_request.outputPath + " could not be written: " + *m_report.halted);
            if (!m_page.KeepRunning()) throw EarlyStop("The merge was stopped: " + m_request.outputPath + " was not written.");
        }
        try {
            m_output->CloseSession();
        } catch (const store::StoreError& error) {
            throw EarlyStop(m_request.outputPath + " could not be written: " + error.description());
        }
        m_report.outputs.push_back(m_request.outputPath);
        return std::move(m_report);
    }

private:
    // The order matters: the source is opened and its tree read before the output is created, so
    // an unreadable first source does not even start a new file. The closer is declared right
    // after the session and covers each way out, exceptions included.
    void CopySource(const MergeSource& source) {
        const auto session = OpenSourceFile(m_createSession, source.path, source.password);
        SessionCloser closer(*session);
        std::shared_ptr<store::Folder> top;
        SourceTree tree;
        try {
            top = TopFolderOf(*session);
            tree = ReadSourceTree(*top);
            // Only the first source gets here without an output. The first two characters of its
            // top folder's path are cut off, and the rest serves as the display name.
            if (!m_output) CreateOutput(top->FolderPath().substr(2));
        } catch (const store::StoreError& error) {
            throw EarlyStop("The source PST file " + source.path + " could not be read: " + error.description());
        }
        if (!m_folders) m_folders.emplace(TopFolderOf(*m_output));
        const auto places = m_folders->Merge(tree);
        // The folder bar runs over this source's folders, its top folder first: it may hold items.
        m_page.StartFolders(tree.folders.size() + 1);
        m_page.StartFolder(1, FolderLine(top->FolderPath()));
        const auto merged = m_folders->Top();
        CopyFolderItems(m_page, SourceFolder{top, top->FolderPath(), std::nullopt}, merged.folder, Test(merged.id),
                        m_report);
        for (std::size_t i = 0; i < tree.folders.size() && !m_report.halted && m_page.KeepRunning(); ++i) {
            m_page.StartFolder(i + 2, FolderLine(tree.folders[i].path));
            CopyFolderItems(m_page, tree.folders[i], places[i].folder, Test(places[i].id), m_report);
        }
    }

    // The id of the merged folder, not of the source folder, selects the duplicate test, so items
    // from different sources that land in one folder are compared with each other.
    ItemFilter Test(std::size_t mergedFolder) {
        return m_request.dedupe ? m_duplicates.In(mergedFolder) : ItemFilter(EveryItem);
    }

    // The display name is the first source's unless the request gives one.
    void CreateOutput(const std::string& firstSourceName) {
        m_output = NewSession(m_createSession);
        try {
            m_output->OpenPstFile(m_request.outputPath, m_request.formatCode,
                                  m_request.displayName.value_or(firstSourceName), m_request.password,
                                  m_request.encryptionCode);
        } catch (const store::StoreError& error) {
            // Drops the session whose file could not be created before the failure is reported.
            m_output.reset();
            throw EarlyStop("The output PST file " + m_request.outputPath +
                            " could not be created: " + error.description());
        }
    }

    RunPage& m_page;
    const MergeRequest& m_request;
    const SessionFactory& m_createSession;
    std::unique_ptr<store::Session> m_output;  // removed unfinished unless it is closed
    std::optional<MergedFolderTree> m_folders;  // once the output is made
    DuplicateItems m_duplicates;
    RunReport m_report;
};

}  // namespace

void RunMerge(RunPage& page, const MergeRequest& request, const SessionFactory& createSession) {
    RunReport report;
    try {
        // The Merge is a temporary: it is destroyed, and its output session with it, before a
        // handler or Finish below speaks to the page.
        report = Merge(page, request, createSession).Run();
    } catch (const EarlyStop& stop) {
        return page.StoppedEarly(stop.what());
    } catch (const std::bad_alloc&) {
        return page.StoppedEarly("There is not enough memory to go on with the merge.");
    } catch (const std::exception& error) {
        return page.StoppedEarly(std::string("The merge failed: ") + error.what());
    }
    page.Finish(report);
}

}  // namespace runs
