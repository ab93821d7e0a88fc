/*
 * Opens the source, builds the outputs and closes them, keeping the run's report in step with what
 * was really finished. Trouble with a session or the source becomes EarlyStop with a readable
 * message. A StoreError while an output is being created goes on to the caller, while one from
 * closing it is entered in the report.
 */
#include "runs/run_context.h"

#include "runs/item_copy.h"
#include "store/store_error.h"

namespace runs {

std::unique_ptr<store::Session> NewSession(const SessionFactory& createSession) {
    std::unique_ptr<store::Session> session;
    try {
        session = createSession();
    } catch (const store::StoreError& error) {
        throw EarlyStop("No store session could be created: " + error.description());
    }
    // A factory may also fail by returning null; past this check callers can use the session
    // without testing it.
    if (!session) throw EarlyStop("No store session could be created.");
    return session;
}

std::unique_ptr<store::Session> OpenSourceFile(const SessionFactory& createSession, const std::string& path,
                                               const std::string& password) {
    auto session = NewSession(createSession);
    try {
        session->OpenPstFile(path, store::kOpenExisting, std::nullopt,
                             password.empty() ? std::nullopt : std::optional<std::string>(password),
                             std::nullopt);
    } catch (const store::StoreError& error) {
        throw EarlyStop("The source PST file " + path + " could not be opened: " + error.description());
    }
    return session;
}

std::shared_ptr<store::Folder> TopFolderOf(const store::Session& session) {
    return session.StoreList()->MainStore()->TopFolder();
}

SelectedSource OpenSelectedSource(RunContext& run) {
    SelectedSource source{OpenSource(run), {}, {}};
    try {
        const auto top = TopFolderOf(*source.session);
        source.tree = ReadSourceTree(*top);
        // Selected paths are matched against the tree just read. Unknown ones are only reported,
        // so the run goes on with the rest, even if nothing is left.
        auto selection = SelectFolders(source.tree, top->FolderPath(), run.request.selectedFolders);
        source.selected = std::move(selection.folders);
        for (const auto& path : selection.unknown)
            run.report.foldersStoppedEarly.Add(path + ": the source PST file has no such folder.");
    } catch (const store::StoreError& error) {
        // The source was opened above, so it has to be closed before the exception leaves with its
        // session.
        SessionCloser closer(*source.session);
        throw EarlyStop("The source PST file " + run.request.sourcePath + " could not be read: " +
                        error.description());
    }
    return source;
}

MirroredOutput CreateMirroredOutput(RunContext& run, const SourceTree& source, const OutputName& name) {
    MirroredOutput output{NewSession(run), {}};
    CreateOutputStore(*output.session, name.path, name.displayName, run.request.output);
    try {
        output.twins = MirrorFolderTree(run.page, source, *TopFolderOf(*output.session));
    } catch (const store::StoreError&) {
        SessionCloser closer(*output.session);  // an output left half made is still closed sound
        throw;
    }
    return output;
}

// The items must already be counted in the report, because a failed close takes them out again:
// with 500 copied in the run and 120 of them here, 380 stay copied and 120 become not copied.
void FinishOutput(RunContext& run, store::Session& output, const OutputName& name,
                  std::uint64_t itemsCopied, const std::function<void()>& pruned) {
    try {
        PruneEmptyFolders(*TopFolderOf(output), pruned);
    } catch (const store::StoreError&) {
        // An output whose top folder cannot be reached is still closed below.
    }
    try {
        output.CloseSession();
        // Reached only when CloseSession did not throw, so a path listed here belongs to an output
        // that closed.
        run.report.outputs.push_back(name.path);
    } catch (const store::StoreError& error) {
        run.report.outputsNotCreated.Add(name.path + ": " + error.description());
        // Comes before the check for zero items, so a failed close of an empty output is passed on
        // too.
        HaltAtWriteFailure(error, run.report);
        if (itemsCopied == 0) return;
        run.report.itemsCopied -= itemsCopied;
        run.report.itemsNotCopied.Add(itemsCopied, name.path + ": the " + std::to_string(itemsCopied) +
                                                       " items copied into it are lost with it");
    }
}

}  // namespace runs
