#pragma once
// What the workers of one split run share: the page, the request, the session factory and the
// report they fill (which names the output folder). Also the pieces every worker uses to open
// and finish its stores.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runs/output_naming.h"
#include "runs/run_page.h"
#include "runs/run_report.h"
#include "runs/session_closer.h"
#include "runs/session_factory.h"
#include "runs/source_tree.h"
#include "runs/split_request.h"

namespace runs {

// The run cannot go on at all; the message says why.
class EarlyStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunContext {
    RunPage& page;
    const SplitRequest& request;
    const SessionFactory& createSession;
    RunReport report;
};

// A new session from a factory; EarlyStop when there is none.
std::unique_ptr<store::Session> NewSession(const SessionFactory& createSession);
inline std::unique_ptr<store::Session> NewSession(const RunContext& run) { return NewSession(run.createSession); }

// A source PST file, opened read-only in a session of its own (an empty password: none);
// EarlyStop when it cannot be opened.
std::unique_ptr<store::Session> OpenSourceFile(const SessionFactory& createSession, const std::string& path,
                                               const std::string& password);
inline std::unique_ptr<store::Session> OpenSource(const RunContext& run) {
    return OpenSourceFile(run.createSession, run.request.sourcePath, run.request.sourcePassword);
}

std::shared_ptr<store::Folder> TopFolderOf(const store::Session& session);

// The source of a run with its folder tree and the folders the request selects in it.
struct SelectedSource {
    std::unique_ptr<store::Session> session;
    SourceTree tree;
    std::vector<std::size_t> selected;  // indexes into tree.folders, each folder once

    const SourceFolder& folder(std::size_t position) const { return tree.folders[selected[position]]; }
};

// Opens the source and finds the selected folders; a selected path the source does not have is
// reported as a folder not copied. EarlyStop when the source or its tree cannot be read.
SelectedSource OpenSelectedSource(RunContext& run);

// An output with the twin of every source folder, indexed as the source tree's folders.
struct MirroredOutput {
    std::unique_ptr<store::Session> session;
    std::vector<std::shared_ptr<store::Folder>> twins;
};

// Creates the output `name` and mirrors the source's folder tree into it. Throws StoreError.
MirroredOutput CreateMirroredOutput(RunContext& run, const SourceTree& source, const OutputName& name);

// Prunes and closes an output holding `itemsCopied` of the run's items; lists it when it closed
// sound, else reports it as not created and its items as not copied. `pruned` is told of each
// folder the prune looked at.
void FinishOutput(RunContext& run, store::Session& output, const OutputName& name,
                  std::uint64_t itemsCopied, const std::function<void()>& pruned = {});

}  // namespace runs
