// Without a password file, `quoravel info` asks on the terminal and does not echo what is typed;
// `quoravel merge` asks so for each protected source; Ctrl-C at the prompt leaves the terminal
// echoing again. The executable runs on a pseudo-terminal, as a person would run it.

#include "cli_helpers.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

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
    bool echoAtPrompt = true;   // the terminal's echo while the first prompt waited
    bool echoAfterEnd = false;  // and once the program had ended
};

// The settings of the terminal's other end: Linux answers them on the master side.
bool Echoes(int master) {
    termios settings{};
    return ::tcgetattr(master, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

// Reads what the terminal shows until `until` appears after `from`, the program ends, or time runs
// out; returns where it appeared.
std::size_t ReadUntil(int master, std::string& shown, const std::string& until, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto at = shown.find(until, from); !until.empty() && at != std::string::npos) return at;
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[1024];
        const auto n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the program ended and closed the terminal
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    return shown.size();
}

// Runs the program on a new terminal and types the next of `keys` at each password prompt.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& keys) {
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
    std::size_t from = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        from = ReadUntil(master, run.shown, ": ", ReadUntil(master, run.shown, "Password for ", from)) + 2;
        if (i == 0) run.echoAtPrompt = Echoes(master);
        EXPECT_EQ(::write(master, keys[i].data(), keys[i].size()), static_cast<ssize_t>(keys[i].size()));
    }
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
    const auto run = RunOnTerminal({"info", test_support::SamplePath("pstsdk-test_unicode.pst")},
                                   {"typed-test-password\n"});
    EXPECT_NE(run.shown.find("Password for "), std::string::npos) << run.shown;
    EXPECT_EQ(run.shown.find("typed-test-password"), std::string::npos) << "echoed: " << run.shown;
    EXPECT_EQ(run.exitCode, 1);  // a wrong password, refused
    EXPECT_NE(run.shown.find("(0x8004011D)"), std::string::npos) << run.shown;

    const auto right = RunOnTerminal({"info", test_support::SamplePath("pstsdk-test_unicode.pst")}, {"test\n"});
    EXPECT_EQ(right.exitCode, 0) << right.shown;
    EXPECT_NE(right.shown.find("Total Mails: 1"), std::string::npos) << right.shown;
}

TEST(TerminalPassword, IsAskedForEachProtectedSourceOfAMerge) {
    test_support::ScratchFolder scratch;
    const auto run = RunOnTerminal({"merge", scratch.file("merged.pst"), test_support::SamplePath("pstsdk-test_unicode.pst"),
                                    test_support::SamplePath("aspose-source.pst"),
                                    test_support::SamplePath("aspose-passwordprotectedPST.pst")},
                                   {"test\n", "Password1\n"});
    EXPECT_EQ(run.exitCode, 0) << run.shown;
    EXPECT_NE(run.shown.find("Password for " + test_support::SamplePath("aspose-passwordprotectedPST.pst")),
              std::string::npos) << run.shown;
    EXPECT_NE(run.shown.find("Copied 36 of the 36 items in the sources."), std::string::npos) << run.shown;
}

// The program ends as Ctrl-C ends it, so the shell sees the signal, with echo on again: a shell
// that does not restore the terminal itself (sh, dash) would otherwise leave it typing blind.
TEST(TerminalPassword, CtrlCAtThePromptTurnsEchoBackOn) {
    const auto run = RunOnTerminal({"info", test_support::SamplePath("pstsdk-test_unicode.pst")}, {"half-typed\x03"});
    EXPECT_FALSE(run.echoAtPrompt);
    EXPECT_EQ(run.signal, SIGINT) << run.shown;
    EXPECT_TRUE(run.echoAfterEnd);
    EXPECT_EQ(run.shown.find("half-typed"), std::string::npos) << run.shown;
}

}  // namespace
