#include "cli/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <iostream>

namespace cli {
namespace {

// A signal that ends the program at the prompt (Ctrl-C, a quit, a hang-up, a kill) would skip
// the destructor below and leave the shell without echo: sh and dash do not set it back. While
// echo is off, those signals first restore the settings saved here, then end the program as they
// would have. A handler that the program set for one of them stays in charge of it instead.
termios g_saved{};
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
std::array<struct sigaction, kEndingSignals.size()> g_previous{};
std::array<bool, kEndingSignals.size()> g_caught{};

extern "C" void RestoreEchoAndEnd(int number) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    const char newline = '\n';  // the line the prompt is on ends, as it would on Enter
    [[maybe_unused]] const auto written = write(STDERR_FILENO, &newline, 1);
    // SA_RESETHAND has put back the default action: it ends the program once this returns.
    raise(number);
}

void CatchEndingSignals() {
    struct sigaction action {};
    action.sa_handler = RestoreEchoAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        g_caught[i] = sigaction(kEndingSignals[i], nullptr, &g_previous[i]) == 0 &&
                      !(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_DFL &&
                      sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
}

void ReleaseEndingSignals() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        if (g_caught[i]) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
}

// Turns the terminal's echo off for its lifetime and back on however the read ends.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
        CatchEndingSignals();
        termios quiet = g_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
        if (!active_) ReleaseEndingSignals();
    }
    ~EchoOff() {
        if (!active_) return;
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        ReleaseEndingSignals();
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_ = false;
};

}  // namespace

bool StdinIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::optional<std::string> ReadLineWithoutEcho(std::ostream& promptOut, const std::string& prompt) {
    std::string line;
    bool read = false;
    {
        EchoOff quiet;
        promptOut << prompt << std::flush;
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    promptOut << '\n';
    if (!read) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace cli
