#include "cli/command_line.h"

#include <array>
#include <ostream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/check_command.h"
#include "cli/command_error.h"
#include "cli/convert_command.h"
#include "cli/info_command.h"
#include "cli/senders_command.h"
#include "cli/split_command.h"

namespace cli {
namespace {

constexpr std::string_view kUsage =
    "usage:\n"
    "  quoravel                         start the wizard\n"
    "  quoravel info SOURCE [--password-file F]\n"
    "  quoravel senders SOURCE [--password-file F] [--folder PATH]...\n"
    "  quoravel split SOURCE --dest DIR --mode size|date|sender|single|separate\n"
    "           [--password-file F] [--folder PATH]...\n"
    "           [--size N --unit MB|GB] [--range \"YYYY-MM-DD HH:MM:SS..YYYY-MM-DD HH:MM:SS\"]...\n"
    "           [--sender ADDRESS]... [--new-password-file F] [--format unicode|ansi]\n"
    "           [--encryption none|compressible|best] [--profile NAME]\n"
    "  quoravel convert SOURCE TARGET.pst [--password-file F] [--format unicode|ansi]\n"
    "           [--encryption none|compressible|best] [--new-password-file F]\n"
    "           [--display-name NAME]\n"
    "  quoravel check FILE [--password-file F]\n";

using SubCommand = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct KnownSubCommand {
    std::string_view name;
    SubCommand run;
};

constexpr std::array<KnownSubCommand, 5> kSubCommands = {{
    {"info", &RunInfo},
    {"senders", &RunSenders},
    {"split", &RunSplitCommand},
    {"convert", &RunConvert},
    {"check", &RunCheck},
}};

const KnownSubCommand* Find(std::string_view name) {
    for (const auto& known : kSubCommands)
        if (known.name == name) return &known;
    return nullptr;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const KnownSubCommand* command = args.empty() ? nullptr : Find(args.front());
    if (!command) {
        if (!args.empty()) err << "quoravel: unknown sub-command '" << args.front() << "'\n";
        err << kUsage;
        return 2;
    }
    try {
        return command->run({args.begin() + 1, args.end()}, out, err);
    } catch (const UsageError& error) {
        err << "quoravel " << args.front() << ": " << error.what() << '\n' << kUsage;
        return 2;
    } catch (const CommandError& error) {
        err << "quoravel: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace cli
