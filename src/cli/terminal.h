#pragma once
// The terminal: whether standard input or standard error is one, and reading a line from it
// without echo. One of the places of the command line that differ between platforms
// (terminal_posix.cpp, terminal_windows.cpp: there the console is the terminal).

#include <iosfwd>
#include <optional>
#include <string>

namespace cli {

bool StdinIsTerminal();
bool StderrIsTerminal();  // the progress bar is drawn there

// Shows the prompt and reads one line from standard input with echo off; nullopt when input
// ends first. Echo goes off before the prompt shows, so nothing typed after it is echoed or lost.
std::optional<std::string> ReadLineWithoutEcho(std::ostream& promptOut, const std::string& prompt);

}  // namespace cli
