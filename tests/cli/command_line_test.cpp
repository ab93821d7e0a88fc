// The command line as GNU programs behave: help on standard output, options in both forms, "--",
// one line for a usage error followed by that sub-command's usage only, and a first argument
// that is neither a sub-command nor an existing file.

#include "cli/command_line.h"
#include "cli_helpers.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using cli_test::PasswordFile;
using cli_test::RunCli;
using test_support::SamplePath;

std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(CommandLine, UnknownSubCommandPrintsUsageAndExits2) {
    const auto result = RunCli({"frobnicate"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err.rfind("quoravel: unknown sub-command 'frobnicate'\nusage: quoravel [FILE]\n", 0), 0u)
        << result.err;
    EXPECT_NE(result.err.find("info|senders|split|convert|merge|check"), std::string::npos) << result.err;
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
    EXPECT_EQ(RunCli({"-V"}).out, version.out);
    EXPECT_EQ(RunCli({"--version", "x"}).code, 2);
}

// Anywhere among a sub-command's options, and before anything is opened; as an option's value
// or after "--" it is an argument like any other.
TEST(CommandLine, SubCommandHelpPrintsThatSubCommandsUsage) {
    const struct {
        std::vector<std::string> args;
        std::string usage;
    } cases[] = {
        {{"info", "--help"}, "  quoravel info SOURCE"},
        {{"split", "-h"}, "  quoravel split SOURCE"},
        {{"senders", "/no/such.pst", "--folder", "x", "-h"}, "  quoravel senders SOURCE"},
        {{"check", "--help", "--bogus"}, "  quoravel check FILE"},
        {{"convert", "a.pst", "b.pst", "--help"}, "  quoravel convert SOURCE"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.code, 0) << c.usage;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.rfind("usage:\n" + c.usage, 0), 0u) << result.out;
        EXPECT_EQ(result.out, RunCli({"help", c.args.front()}).out);
    }
    const auto value = RunCli({"info", "--password-file", "-h", "/no/such.pst"});
    EXPECT_EQ(value.code, 1);
    EXPECT_EQ(value.err, "quoravel: there is no file at /no/such.pst\n");
    const auto ended = RunCli({"info", "--", "-h"});
    EXPECT_EQ(ended.code, 1);
    EXPECT_EQ(ended.err, "quoravel: there is no file at -h\n");
}

// What is wrong on one line, then the synopsis of that sub-command alone.
TEST(CommandLine, AUsageErrorIsOneLineAndTheSubCommandsUsage) {
    const auto info = RunCli({"info", "a.pst", "--password", "secret"});
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.err, "quoravel info: unknown option '--password'\nusage:\n  quoravel info SOURCE [--password-file F]\n");
    EXPECT_EQ(info.out, "");

    const auto split = RunCli({"split", "a.pst", "--mode=halves"});
    EXPECT_EQ(split.code, 2);
    const auto synopsis = RunCli({"split", "--help"}).out;
    const auto splitUsage = synopsis.substr(0, synopsis.find("\n  an option"));
    EXPECT_EQ(split.err, "quoravel split: --mode takes size, date, sender, single, separate, year or month\n" + splitUsage + "\n");
    EXPECT_EQ(LineCount(split.err), 1 + LineCount(splitUsage) + 1);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", "-x", "a.pst"}, {"info", "a.pst", "--help=yes"}, {"info", "a.pst", "--password-file"}}) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, 2) << args[1];
        EXPECT_EQ(result.err.rfind("quoravel info: ", 0), 0u) << result.err;
        EXPECT_EQ(LineCount(result.err), 3u) << result.err;
    }
}

// "--option=VALUE" is "--option VALUE"; the value may hold "=" and be empty.
TEST(CommandLine, OptionsTakeTheirValueAfterAnEqualsSign) {
    const auto path = SamplePath("aspose-passwordprotectedPST.pst");
    const PasswordFile right("Password1\n");
    const auto joined = RunCli({"info", "--password-file=" + right.path(), path});
    EXPECT_EQ(joined.code, 0) << joined.err;
    EXPECT_EQ(joined.out, RunCli({"info", path, "--password-file", right.path()}).out);

    const auto empty = RunCli({"info", path, "--password-file="});
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.err, "quoravel: cannot read the password file ''\n");
    EXPECT_EQ(RunCli({"info", path, "--password-file=a", "--password-file=b"}).code, 2);
}

// `quoravel FILE` starts the wizard only for a regular file: any other first word that cannot be
// a sub-command is told as a file.
TEST(CommandLine, AFirstWordThatNamesNoFileIsToldAsSuch) {
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"/no/such/file.pst"}, 1, "quoravel: there is no file at /no/such/file.pst\n"},
        {{"archive.pst"}, 1, "quoravel: there is no file at archive.pst\n"},
        {{"/"}, 1, "quoravel: / is not a file\n"},
        {{"a.pst", "b.pst"}, 2, "quoravel: the wizard takes one FILE; a sub-command comes first\n"},
        {{"--bogus"}, 2, "quoravel: unknown option '--bogus'\n"},
        {{"spilt"}, 2, "quoravel: unknown sub-command 'spilt'\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.code, c.code) << c.args.front();
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.err);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
