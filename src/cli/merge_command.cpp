#include "cli/merge_command.h"

#include <filesystem>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/interrupt.h"
#include "cli/password_file.h"
#include "cli/source_session.h"
#include "cli/split_progress.h"
#include "cli/target_options.h"
#include "cli/terminal.h"
#include "pst/util/utf8_path.h"
#include "runs/merge_run.h"
#include "runs/run_summary.h"

namespace cli {
namespace {

const OptionRules kRules{{"--format", "--encryption", "--new-password-file", "--display-name"},
                         {"--password-file"},
                         {"--dedupe"}};

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(pst::util::pathFromUtf8(path), ec).type() != std::filesystem::file_type::not_found;
}

runs::MergeRequest ReadRequest(const Arguments& arguments) {
    const auto& positionals = arguments.positionals();
    if (positionals.size() < 2) throw UsageError("merge takes OUT.pst and at least one SOURCE");
    runs::MergeRequest request;
    request.outputPath = positionals.front();
    if (Exists(request.outputPath))
        throw CommandError(request.outputPath + " already exists: a merge writes a new file only");
    const TargetOptions target = ReadTargetOptions(arguments);
    request.formatCode = target.format;
    request.encryptionCode = target.encryption;
    request.password = target.password;
    request.displayName = target.displayName;
    request.dedupe = arguments.flag("--dedupe");
    return request;
}

// Opens each source once, so that a missing, damaged or protected one is told before anything is
// written, and keeps the password that opened it.
void AddSources(runs::MergeRequest& request, const Arguments& arguments, std::ostream& err) {
    std::vector<std::string> passwords;
    for (const auto& file : arguments.values("--password-file")) passwords.push_back(ReadPasswordFile(file));
    const auto& positionals = arguments.positionals();
    for (auto path = positionals.begin() + 1; path != positionals.end(); ++path) {
        try {
            const SourceSession source(*path, passwords, err);
            request.sources.push_back({*path, source.password()});
        } catch (const CommandError& error) {
            throw CommandError(*path + ": " + error.what());
        }
    }
}

int Report(const runs::RunReport& report, std::ostream& out, std::ostream& err) {
    out << report.outputs.front() << '\n';
    for (const auto& sentence : runs::RunSummary(report, runs::SummaryOf::kMerge)) err << sentence << '\n';
    for (const runs::RunFailures* failures : {&report.foldersStoppedEarly, &report.itemsNotCopied})
        for (const auto& line : failures->lines) err << "quoravel: " << line << '\n';
    return report.HasFailures() ? 1 : 0;
}

}  // namespace

int RunMergeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments arguments(args, kRules);
    runs::MergeRequest request = ReadRequest(arguments);
    AddSources(request, arguments, err);
    SplitProgress progress(err, StderrIsTerminal());
    const InterruptStops interrupt;
    runs::RunMerge(progress, request, [] { return store::CreateSession(); });
    if (progress.earlyStop()) throw CommandError(*progress.earlyStop());
    return Report(*progress.report(), out, err);
}

}  // namespace cli
