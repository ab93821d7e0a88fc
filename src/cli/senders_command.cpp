#include "cli/senders_command.h"

#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/folder_selection.h"
#include "cli/printable_text.h"
#include "cli/source_session.h"
#include "runs/sender_enumeration.h"

namespace cli {
namespace {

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
    const auto folders = SelectedFolders(source, arguments.values("--folder"), err);
    Collector collector;
    const auto result = runs::EnumerateSendersInSession(source.session(), folders, collector);
    for (const auto& sender : result.senders.pairs())
        out << Printable(sender.name) << '\t' << Printable(sender.address) << '\n';
    if (result.end != runs::EnumerationEnd::Failed) return 0;
    err << "quoravel: " << Printable(result.failure) << '\n';
    return 1;
}

}  // namespace cli
