#include "cli/split_command.h"

#include <ctime>
#include <filesystem>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/counted.h"
#include "cli/dry_run.h"
#include "cli/folder_selection.h"
#include "cli/interrupt.h"
#include "cli/output_option_names.h"
#include "cli/password_file.h"
#include "cli/printable_text.h"
#include "cli/source_session.h"
#include "cli/split_progress.h"
#include "cli/terminal.h"
#include "pst/util/utf8_path.h"
#include "runs/date_range_list.h"
#include "runs/local_time.h"
#include "runs/run_summary.h"
#include "runs/size_limit.h"
#include "runs/source_size.h"
#include "runs/split_run.h"
#include "store/store_error.h"

namespace cli {
namespace {

const OptionRules kRules{{"--dest", "--mode", "--password-file", "--size", "--unit", "--new-password-file",
                          "--format", "--encryption", "--profile"},
                         {"--folder", "--range", "--sender"},
                         {"--dry-run"}};

runs::SplitMode ModeNamed(const std::optional<std::string>& name) {
    if (!name) throw UsageError("split needs --mode");
    if (*name == "date") return runs::kSplitByDate;
    if (*name == "sender") return runs::kSplitBySender;
    if (*name == "single") return runs::kSplitSinglePst;
    if (*name == "separate") return runs::kSplitSeparatePsts;
    if (*name == "size") return runs::kSplitBySize;
    if (*name == "year") return runs::kSplitByYear;
    if (*name == "month") return runs::kSplitByMonth;
    throw UsageError("--mode takes size, date, sender, single, separate, year or month");
}

// Adds "YYYY-MM-DD HH:MM:SS..YYYY-MM-DD HH:MM:SS" (local time, start before end) to `ranges`,
// refused as the date page refuses it. A range given twice selects nothing more and is taken once.
void AddRangeNamed(runs::DateRangeList& ranges, const std::string& text) {
    const auto dots = text.find("..");
    const auto bad = [&](const std::string& why) { return UsageError("--range \"" + Printable(text) + "\": " + why); };
    if (dots == std::string::npos) throw bad("takes START..END");
    const auto start = runs::ParseLocalDateTime(text.substr(0, dots));
    const auto end = runs::ParseLocalDateTime(text.substr(dots + 2));
    if (!start || !end) throw bad("each bound is YYYY-MM-DD HH:MM:SS");
    using Result = runs::DateRangeList::AddResult;
    switch (const Result result = ranges.Add(*start, *end)) {
    case Result::Added:
    case Result::Duplicate:
        return;
    case Result::StartSkipped:
    case Result::EndSkipped:
    case Result::StartTwice:
    case Result::EndTwice:
        throw bad(runs::DaylightSavingMessage(result, *start, *end));
    case Result::Unrepresentable:
        throw bad("dates run from 1970 to 3000");
    case Result::StartNotBeforeEnd:
        throw bad("the start must come before the end");
    }
}

// Files with a new password are always written with compressible encryption: another kind
// asked for beside a password is refused rather than silently replaced.
runs::OutputOptions ReadOutputOptions(const Arguments& arguments, const std::string& sourcePath) {
    runs::OutputOptions options;
    const auto encryption = EncryptionNamed(arguments.value("--encryption"));
    const auto passwordFile = arguments.value("--new-password-file");
    if (passwordFile && encryption && *encryption != runs::Encryption::Compressible)
        throw UsageError("--encryption " + *arguments.value("--encryption") +
                         " cannot go with --new-password-file: files with a password are written with "
                         "compressible encryption");
    if (passwordFile) options.password = ReadNewPasswordFile(*passwordFile);
    options.formatCode = runs::FormatCode(AnsiNamed(arguments.value("--format")), runs::SourceSizeText(sourcePath));
    options.encryptionCode = runs::EncryptionCode(encryption.value_or(runs::Encryption::None));
    return options;
}

// The size entry's checks, in the wizard's order and with its messages.
std::uint64_t OutputSizeLimit(const Arguments& arguments, const runs::SplitRequest& request) {
    const std::string size = arguments.value("--size").value_or("");
    if (size.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("--size takes a whole number of MB or GB");
    const auto unit = arguments.value("--unit");
    if (unit && *unit != "MB" && *unit != "GB") throw UsageError("--unit takes MB or GB");
    const auto check = runs::CheckSizeEntry({size, unit, request.destination,
                                             arguments.value("--new-password-file").has_value(),
                                             request.output.password, runs::SourceSizeText(request.sourcePath)});
    if (check.refusal) throw UsageError(Printable(*check.refusal));
    return check.limit;
}

// The parts of the request that need no source.
runs::SplitRequest ReadRequest(const Arguments& arguments) {
    runs::SplitRequest request;
    request.mode = ModeNamed(arguments.value("--mode"));
    request.sourcePath = arguments.positionals().front();
    const auto dest = arguments.value("--dest");
    if (!dest) throw UsageError("split needs --dest DIR");
    request.destination = *dest;
    runs::DateRangeList ranges;
    for (const auto& range : arguments.values("--range")) AddRangeNamed(ranges, range);
    request.dateRanges = ranges.ranges();
    request.senderAddresses = arguments.values("--sender");
    if (request.mode == runs::kSplitBySender && request.senderAddresses.empty())
        throw UsageError("--mode sender needs at least one --sender ADDRESS");
    request.profileName = arguments.value("--profile");
    request.output = ReadOutputOptions(arguments, request.sourcePath);
    if (request.mode == runs::kSplitBySize) request.outputSizeLimit = OutputSizeLimit(arguments, request);
    return request;
}

int Report(const SplitProgress& progress, std::ostream& out, std::ostream& err) {
    if (progress.earlyStop()) throw CommandError(Printable(*progress.earlyStop()));
    const runs::RunReport& report = *progress.report();
    out << "Output folder: " << Printable(report.outputFolder) << '\n';
    for (const auto& path : report.outputs) out << Printable(path) << '\n';
    for (const auto& sentence : runs::RunSummary(report)) err << Printable(sentence) << '\n';
    for (const runs::RunFailures* failures : {&report.outputsNotCreated, &report.foldersStoppedEarly,
                                              &report.itemsNotCopied, &report.profileNotAttached})
        for (const auto& line : failures->lines) err << "quoravel: " << Printable(line) << '\n';
    if (!report.HasFailures() && !progress.stopped()) return 0;
    err << "quoravel: copied " << Counted(report.itemsCopied, "item");
    if (report.itemsNotCopied.Any()) err << "; " << report.itemsNotCopied.count << " could not be copied";
    if (report.foldersStoppedEarly.Any())
        err << "; " << Counted(report.foldersStoppedEarly.count, "folder") << " could not be read";
    if (report.outputsNotCreated.Any())
        err << "; " << Counted(report.outputsNotCreated.count, "output") << " could not be created";
    if (report.profileNotAttached.Any())
        err << "; " << Counted(report.profileNotAttached.count, "output") << " could not be added to the profile";
    if (report.halted) err << "; the split stopped there: " << *report.halted;
    if (progress.stopped()) err << "; stopped before the end";
    err << '\n';
    return 1;
}

}  // namespace

int RunSplitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments arguments(args, kRules);
    if (arguments.positionals().size() != 1) throw UsageError("split takes one SOURCE");
    RefuseTwoFromStandardInput(arguments.value("--password-file"), arguments.value("--new-password-file"));
    runs::SplitRequest request = ReadRequest(arguments);
    std::error_code ec;
    if (!std::filesystem::exists(pst::util::pathFromUtf8(request.destination), ec))
        throw CommandError("there is no folder at " + Printable(request.destination));
    {
        const SourceSession source(request.sourcePath, arguments.value("--password-file"), err);
        request.sourcePassword = source.password();
        request.selectedFolders = SelectedFolders(source, arguments.values("--folder"), err);
    }
    SplitProgress progress(err, StderrIsTerminal());
    const InterruptStops interrupt;
    if (arguments.flag("--dry-run")) return DryRun(progress, request, out, err);
    runs::RunSplit(progress, request, [] { return store::CreateSession(); }, std::time(nullptr));
    return Report(progress, out, err);
}

}  // namespace cli
