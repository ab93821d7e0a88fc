#include "cli/senders_command.h"

#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/source_session.h"
#include "runs/folder_walk.h"
#include "runs/sender_enumeration.h"
#include "store/store_error.h"

namespace cli {
namespace {

// Every folder when none is given; a folder the source does not have is an error before any
// sender is listed.
std::vector<std::string> SelectedFolderPaths(const SourceSession& source,
                                             const std::vector<std::string>& paths) {
    try {
        if (paths.empty()) return runs::WalkFolders(*source.mainStore()->TopFolder()).paths;
        for (const auto& path : paths) source.session().FindFolderByPath(path);
    } catch (const store::StoreError& error) {
        throw CommandError(Describe(error));
    }
    return paths;
}

// The command line lists what the enumeration finds once it has finished.
class Collector : public runs::SenderEnumerationObserver {
public:
    bool KeepRunning() override { return true; }
    void OnNewSender(std::size_t, const runs::SenderPair&) override {}
    void OnItemVisited(std::uint32_t, const std::string&) override {}
};

}  // namespace

int RunSenders(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments arguments(args, {{"--password-file"}, {"--folder"}});
    if (arguments.positionals().size() != 1) throw UsageError("senders takes one SOURCE");
    const SourceSession source(arguments.positionals().front(), arguments.value("--password-file"),
                               err);
    const auto folders = SelectedFolderPaths(source, arguments.values("--folder"));
    Collector collector;
    const auto result = runs::EnumerateSendersInSession(source.session(), folders, collector);
    for (const auto& sender : result.senders.pairs())
        out << sender.name << '\t' << sender.address << '\n';
    if (result.end != runs::EnumerationEnd::Failed) return 0;
    err << "quoravel: " << result.failure << '\n';
    return 1;
}

}  // namespace cli
