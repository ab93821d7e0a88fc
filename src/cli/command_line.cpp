#include "cli/command_line.h"

#include <array>
#include <cstring>
#include <filesystem>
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
#include "pst/util/utf8_path.h"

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

constexpr std::string_view kOptionNote =
    "  an option's value is the next argument, or follows '=' in the same one;\n"
    "  F may be - for standard input\n";

// "info|senders|split|convert|check"
std::string SubCommandNames(std::string_view separator) {
    std::string names;
    for (const auto& known : kSubCommands) {
        if (!names.empty()) names += separator;
        names += known.name;
    }
    return names;
}

void PrintUsage(std::ostream& out) {
    out << "usage:\n"
        << "  quoravel                         start the wizard\n"
        << "  quoravel FILE                    start the wizard with FILE chosen\n";
    for (const auto& known : kSubCommands) out << known.usage;
    out << "  quoravel help [SUB-COMMAND]      this text, or one sub-command's\n"
        << "  quoravel SUB-COMMAND --help      one sub-command's\n"
        << "  quoravel -V, --version\n"
        << kOptionNote << "  a lone -- ends the options: what follows it is a file, even -FILE\n"
        << kFolderPathNote;
}

// One sub-command's usage: all of it for --help, its synopsis alone after a usage error.
void PrintUsageOf(const KnownSubCommand& command, std::ostream& out, bool withNotes) {
    out << "usage:\n" << command.usage;
    if (!withNotes) return;
    out << kOptionNote;
    if (command.usage.find("PATH") != std::string_view::npos) out << kFolderPathNote;
}

const KnownSubCommand* Find(std::string_view name) {
    for (const auto& known : kSubCommands)
        if (known.name == name) return &known;
    return nullptr;
}

// A command line that names no sub-command it can run: what is wrong, and where to look.
int TopUsageError(const std::string& what, std::ostream& err) {
    err << "quoravel: " << what << '\n'
        << "usage: quoravel [FILE]\n"
        << "       quoravel " << SubCommandNames("|") << " ...\n"
        << "Try 'quoravel --help' for more information.\n";
    return 2;
}

// "help", "--help", "-h" and "help SUB-COMMAND": usage on standard output.
int Help(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        PrintUsage(out);
        return 0;
    }
    const KnownSubCommand* command = args.size() == 2 ? Find(args[1]) : nullptr;
    if (!command) return TopUsageError("help takes one of " + SubCommandNames(", "), err);
    PrintUsageOf(*command, out, true);
    return 0;
}

// No sub-command can have a dot or a slash in its name: such a first word is the wizard's FILE,
// which main() opens only when it is a regular file.
bool NamesAFile(const std::string& word) {
    std::error_code ec;
    return word.find_first_of("./") != std::string::npos || std::filesystem::exists(pst::util::pathFromUtf8(word), ec);
}

int NoFileForTheWizard(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 1) return TopUsageError("the wizard takes one FILE; a sub-command comes first", err);
    std::error_code ec;
    const auto& path = args.front();
    if (std::filesystem::exists(pst::util::pathFromUtf8(path), ec)) err << "quoravel: " << Printable(path) << " is not a file\n";
    else err << "quoravel: there is no file at " << Printable(path) << '\n';
    return 1;
}

int RunSubCommand(const KnownSubCommand& command, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err) {
    try {
        return command.run({args.begin() + 1, args.end()}, out, err);
    } catch (const HelpAsked&) {
        PrintUsageOf(command, out, true);
        return 0;
    } catch (const UsageError& error) {
        err << "quoravel " << command.name << ": " << error.what() << '\n';
        PrintUsageOf(command, err, false);
        return 2;
    } catch (const CommandError& error) {
        err << "quoravel: " << error.what() << '\n';
        return 1;
    }
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return TopUsageError("a sub-command or a FILE is needed", err);
    const std::string& first = args.front();
    if (first == "help" || first == "--help" || first == "-h") return Help(args, out, err);
    if (first == "--version" || first == "-V") {
        if (args.size() != 1) return TopUsageError(first + " takes no arguments", err);
        out << "quoravel " << QUORAVEL_VERSION << '\n';
        return 0;
    }
    if (const KnownSubCommand* command = Find(first)) return RunSubCommand(*command, args, out, err);
    if (first.starts_with('-')) return TopUsageError("unknown option '" + Printable(first) + "'", err);
    if (NamesAFile(first)) return NoFileForTheWizard(args, err);
    return TopUsageError("unknown sub-command '" + Printable(first) + "'", err);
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
