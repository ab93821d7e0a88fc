#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunCli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(CommandLine, UnknownSubCommandPrintsUsageAndExits2) {
    const auto result = RunCli({"frobnicate"});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("unknown sub-command 'frobnicate'"), std::string::npos);
    EXPECT_NE(result.err.find("usage:"), std::string::npos);
    EXPECT_TRUE(result.out.empty());
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* asked : {"--help", "-h", "help"}) {
        const auto result = RunCli({asked});
        EXPECT_EQ(result.code, 0) << asked;
        EXPECT_EQ(result.err, "");
        for (const char* name : {"info", "senders", "split", "convert", "check"})
            EXPECT_NE(result.out.find(std::string("quoravel ") + name + " "), std::string::npos) << name;
    }
    const auto split = RunCli({"help", "split"});
    EXPECT_EQ(split.code, 0);
    EXPECT_EQ(split.out.rfind("usage:\n  quoravel split SOURCE --dest DIR", 0), 0u) << split.out;
    EXPECT_EQ(split.out.find("quoravel convert"), std::string::npos);
    EXPECT_EQ(RunCli({"help", "frobnicate"}).code, 2);

    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("quoravel ", 0), 0u);
}
