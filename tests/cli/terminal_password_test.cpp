// Without a password file, `quoravel info` asks on the terminal and does not echo what is typed.
// The executable runs on a pseudo-terminal, as a person would run it.

#include "cli_helpers.h"
#include "support/samples.h"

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
};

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

TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& typed) {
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
        std::vector<char*> argv{const_cast<char*>(QUORAVEL_BINARY)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(QUORAVEL_BINARY, argv.data());
        ::_exit(127);
    }
    ReadUntil(master, run.shown, "Password for ");
    ReadUntil(master, run.shown, ": ");
    const std::string line = typed + "\n";
    EXPECT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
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
    ::close(master);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(TerminalPassword, IsAskedForWithoutEchoAndOpensTheSource) {
    const auto run = RunOnTerminal({"info", test_support::SamplePath("pstsdk-test_unicode.pst")},
                                   "typed-test-password");
    EXPECT_NE(run.shown.find("Password for "), std::string::npos) << run.shown;
    EXPECT_EQ(run.shown.find("typed-test-password"), std::string::npos) << "echoed: " << run.shown;
    EXPECT_EQ(run.exitCode, 1);  // a wrong password, refused
    EXPECT_NE(run.shown.find("(0x8004011D)"), std::string::npos) << run.shown;

    const auto right = RunOnTerminal({"info", test_support::SamplePath("pstsdk-test_unicode.pst")}, "test");
    EXPECT_EQ(right.exitCode, 0) << right.shown;
    EXPECT_NE(right.shown.find("Total Mails: 1"), std::string::npos) << right.shown;
}

}  // namespace
