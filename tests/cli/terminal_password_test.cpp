// Without a password file, `quoravel info` asks on the terminal and does not echo what is typed;
// Ctrl-C at the prompt leaves the terminal echoing again. The executable runs on a
// pseudo-terminal, as a person would run it.

#include "cli_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace {

struct TerminalRun {
    std::string shown;  // everything the terminal showed, prompt and echo included
    int exitCode = -1;
    int signal = 0;             // the signal that ended the program, if one did
    bool echoAtPrompt = true;   // the terminal's echo while the prompt waited
    bool echoAfterEnd = false;  // and once the program had ended
};

// The settings of the terminal's other end: Linux answers them on the master side.
bool Echoes(int master) {
    termios settings{};
    return ::tcgetattr(master, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

// Reads what the terminal shows until `until` appears, the program ends, or time runs out.
void ReadUntil(int master, std::string& shown, const std::string& until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!until.empty() && shown.find(until) != std::string::npos) return;
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[1024];
        const auto n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) return;  // the program ended and closed the terminal
        shown.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runs the program on a new terminal and types `keys` at the password prompt.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& keys) {
    TerminalRun run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return run;
    const std::string slaveName = ::ptsname(master);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int slave = ::open(slaveName.c_str(), O_RDWR);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        ::signal(SIGINT, SIG_DFL);  // as at an interactive shell, whatever the test runner ignores
        std::vector<char*> argv{const_cast<char*>(QUORAVEL_BINARY)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(QUORAVEL_BINARY, argv.data());
        ::_exit(127);
    }
    ReadUntil(master, run.shown, "Password for ");
    ReadUntil(master, run.shown, ": ");
    run.echoAtPrompt = Echoes(master);
    EXPECT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    ReadUntil(master, run.shown, "");
    // A program still waiting after all that would hang the test: it is stopped and fails.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    run.echoAfterEnd = Echoes(master);
    ::close(master);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

TEST(TerminalPassword, IsAskedForWithoutEchoAndOpensTheSource) {
    const auto run = RunOnTerminal({"info", cli_test::SamplePath("pstsdk-test_unicode.pst")},
                                   "typed-test-password\n");
    EXPECT_NE(run.shown.find("Password for "), std::string::npos) << run.shown;
    EXPECT_EQ(run.shown.find("typed-test-password"), std::string::npos) << "echoed: " << run.shown;
    EXPECT_EQ(run.exitCode, 1);  // a wrong password, refused
    EXPECT_NE(run.shown.find("(0x8004011D)"), std::string::npos) << run.shown;

    const auto right = RunOnTerminal({"info", cli_test::SamplePath("pstsdk-test_unicode.pst")}, "test\n");
    EXPECT_EQ(right.exitCode, 0) << right.shown;
    EXPECT_NE(right.shown.find("Total Mails: 1"), std::string::npos) << right.shown;
}

// The program ends as Ctrl-C ends it, so the shell sees the signal, with echo on again: a shell
// that does not restore the terminal itself (sh, dash) would otherwise leave it typing blind.
TEST(TerminalPassword, CtrlCAtThePromptTurnsEchoBackOn) {
    const auto run = RunOnTerminal({"info", cli_test::SamplePath("pstsdk-test_unicode.pst")}, "half-typed\x03");
    EXPECT_FALSE(run.echoAtPrompt);
    EXPECT_EQ(run.signal, SIGINT) << run.shown;
    EXPECT_TRUE(run.echoAfterEnd);
    EXPECT_EQ(run.shown.find("half-typed"), std::string::npos) << run.shown;
}

}  // namespace
