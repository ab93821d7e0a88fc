#pragma once
// The command line: `quoravel SUB-COMMAND ...` runs without a window.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Runs one sub-command with its arguments (the sub-command name first). Returns the exit code:
// 0 success, 1 a failure of the work, 2 a usage error or a sub-command not available. Output
// that could not be written to `out` is a failure of the work too, told on `err`. A first word
// that can only be a file (it holds a dot or a slash, or exists) is the wizard's FILE, which
// main() did not start the wizard for: it is told as missing or not a file, exit code 1.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether `word`, as the first argument, is the command line's: a sub-command, "help" or an
// option ("-h", "--version", ...). Any other first argument may be a file for the wizard.
bool IsCommandWord(std::string_view word);

}  // namespace cli
