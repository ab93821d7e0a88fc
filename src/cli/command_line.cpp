#include "cli/command_line.h"

#include <array>
#include <cstring>
#include <ostream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/check_command.h"
#include "cli/command_error.h"
#include "cli/convert_command.h"
#include "cli/info_command.h"
#include "cli/merge_command.h"
#include "cli/printable_text.h"
#include "cli/senders_command.h"
#include "cli/split_command.h"
#include "cli/write_error_keeper.h"

namespace cli {
namespace {

using SubCommand = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct KnownSubCommand {
    std::string_view name;
    SubCommand run;
    std::string_view usage;
};

constexpr std::string_view kFolderPathNote =
    "  PATH as info prints it: \\\\Store\\Folder\\Subfolder, with %5C for a backslash inside a name\n"
    "  and %XX for a control character\n";

constexpr std::array<KnownSubCommand, 6> kSubCommands = {{
    {"info", &RunInfo, "  quoravel info SOURCE [--password-file F]\n"},
    {"senders", &RunSenders,
     "  quoravel senders SOURCE [--password-file F] [--folder PATH]...\n"},
    {"split", &RunSplitCommand,
     "  quoravel split SOURCE --dest DIR --mode size|date|sender|single|separate|year|month\n"
     "           [--dry-run] [--password-file F] [--folder PATH]...\n"
     "           [--size N --unit MB|GB] [--range \"YYYY-MM-DD HH:MM:SS..YYYY-MM-DD HH:MM:SS\"]...\n"
     "           [--sender ADDRESS]... [--new-password-file F] [--format unicode|ansi]\n"
     "           [--encryption none|compressible|best] [--profile NAME]\n"},
    {"convert", &RunConvert,
     "  quoravel convert SOURCE TARGET.pst [--password-file F] [--format unicode|ansi]\n"
     "           [--encryption none|compressible|best] [--new-password-file F]\n"
     "           [--display-name NAME]\n"},
    {"merge", &RunMergeCommand,
     "  quoravel merge OUT.pst SOURCE... [--dedupe] [--password-file F]...\n"
     "           [--format unicode|ansi] [--encryption none|compressible|best]\n"
     "           [--new-password-file F] [--display-name NAME]\n"},
    {"check", &RunCheck, "  quoravel check FILE [--password-file F]\n"},
}};

void PrintUsage(std::ostream& out) {
    out << "usage:\n"
        << "  quoravel                         start the wizard\n"
        << "  quoravel FILE                    start the wizard with FILE chosen\n";
    for (const auto& known : kSubCommands) out << known.usage;
    out << "  quoravel help [SUB-COMMAND]      this text, or one sub-command's\n"
        << "  quoravel --version\n"
        << kFolderPathNote;
}

const KnownSubCommand* Find(std::string_view name) {
    for (const auto& known : kSubCommands)
        if (known.name == name) return &known;
    return nullptr;
}

// "help", "--help", "-h" and "help SUB-COMMAND": usage on standard output.
int Help(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        PrintUsage(out);
        return 0;
    }
    const KnownSubCommand* command = args.size() == 2 ? Find(args[1]) : nullptr;
    if (!command) {
        err << "quoravel: help takes one of info, senders, split, convert, merge, check\n";
        return 2;
    }
    out << "usage:\n" << command->usage;
    if (command->usage.find("PATH") != std::string_view::npos) out << kFolderPathNote;
    return 0;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) return Help(args, out, err);
    if (args.size() == 1 && args[0] == "--version") {
        out << "quoravel " << QUORAVEL_VERSION << '\n';
        return 0;
    }
    const KnownSubCommand* command = args.empty() ? nullptr : Find(args.front());
    if (!command) {
        if (!args.empty()) err << "quoravel: unknown sub-command '" << Printable(args.front()) << "'\n";
        PrintUsage(err);
        return 2;
    }
    try {
        return command->run({args.begin() + 1, args.end()}, out, err);
    } catch (const UsageError& error) {
        err << "quoravel " << args.front() << ": " << error.what() << '\n';
        PrintUsage(err);
        return 2;
    } catch (const CommandError& error) {
        err << "quoravel: " << error.what() << '\n';
        return 1;
    }
}

// Output that did not reach its file (a full disk, a closed pipe) fails the command: a script
// that saves what a command prints must not take an empty or cut file for success.
int WithOutputWritten(int code, const WriteErrorKeeper& output, const std::ostream& out, std::ostream& err) {
    if (!output.failed() && out) return code;
    err << "quoravel: cannot write to standard output";
    if (output.error() != 0) err << ": " << std::strerror(output.error());
    err << '\n';
    return code == 0 ? 1 : code;
}

}  // namespace

bool IsCommandWord(std::string_view word) {
    return word == "help" || word.starts_with('-') || Find(word) != nullptr;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    WriteErrorKeeper output(out.rdbuf());
    std::ostream watched(&output);
    // Standard error flushes standard output before each write; through the keeper, so that a
    // failure of that flush is seen too.
    std::ostream* const tied = err.tie(&watched);
    const int code = RunCommand(args, watched, err);
    watched.flush();
    err.tie(tied);
    return WithOutputWritten(code, output, out, err);
}

}  // namespace cli
