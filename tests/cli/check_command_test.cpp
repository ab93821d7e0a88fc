// `quoravel check`: one line per problem, a closing summary, exit 0 when sound, 1 when damaged,
// 2 on usage errors; a password is only compared with the store's, never needed.

#include "cli_helpers.h"
#include "support/samples.h"
#include "support/unknown_types.h"

#include <gtest/gtest.h>

#include <algorithm>

using cli_test::PasswordFile;
using cli_test::RunCli;
using test_support::SamplePath;

namespace {

TEST(CheckCommand, SoundFileExitsZeroWithASummary) {
    const auto path = SamplePath("pstsdk-test_ansi.pst");
    const auto outcome = RunCli({"check", path});
    EXPECT_EQ(outcome.code, 0) << outcome.out;
    EXPECT_EQ(outcome.out, path + ": sound (ANSI, 4 B-tree pages, 38 blocks, 47 nodes; 0 errors, 0 warnings)\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(CheckCommand, WarningsAloneLeaveAFileSound) {
    const auto outcome = RunCli({"check", SamplePath("javalibpst-dist-list.pst")});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out.rfind("warning: block 0x1288 at offset 0x20BC0: no node uses it (unreachable space)\n", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("; 0 errors, 1 warning)\n"), std::string::npos) << outcome.out;
}

// A property of a type the format does not define is no damage: it is told as a warning.
TEST(CheckCommand, PropertiesOfUnknownTypesAreWarnings) {
    const test_support::UnknownTypesCopy copy;
    const auto outcome = RunCli({"check", copy.path().string()});
    EXPECT_EQ(outcome.code, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("warning: node 0x200284: property 0x3FF1 has the unknown type 0x0, kept as its stored bytes\n"),
              std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("warning: subnode 0x692 of node 0x200044: column 0x5FFD has the unknown type 0x42"),
              std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(": sound ("), std::string::npos) << outcome.out;
}

TEST(CheckCommand, DamagedFileExitsOneWithItsProblems) {
    const auto path = SamplePath("aspose-bad-header-crc.pst");
    const auto outcome = RunCli({"check", path});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "error: header: the header fails its check (its first CRC does not match)\n" + path +
                               ": damaged (1 error, 0 warnings)\n");
}

TEST(CheckCommand, UsageErrorsExitTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"check"}, {"check", "a.pst", "b.pst"}, {"check", "a.pst", "--folder", "x"}, {"check", "a.pst", "--password-file"}}) {
        const auto outcome = RunCli(args);
        EXPECT_EQ(outcome.code, 2) << args.size();
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos);
    }
}

TEST(CheckCommand, FileThatCannotBeOpenedIsOneLine) {
    const auto outcome = RunCli({"check", "/nonexistent/quoravel.pst"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("quoravel: ", 0), 0u);
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
}

// Structures are checked without a password; one given must be the store's. A wrong one is told
// as every command tells it: the file is not called damaged for it.
TEST(CheckCommand, PasswordIsComparedWhenGiven) {
    const auto path = SamplePath("aspose-passwordprotectedPST.pst");
    EXPECT_EQ(RunCli({"check", path}).code, 0);
    const PasswordFile right("Password1\n");
    EXPECT_EQ(RunCli({"check", path, "--password-file", right.path()}).code, 0);
    const PasswordFile wrong("password1\n");
    const auto outcome = RunCli({"check", path, "--password-file", wrong.path()});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quoravel: The password of the PST file is wrong. (0x8004011D)\n");
    EXPECT_EQ(outcome.err, RunCli({"info", path, "--password-file", wrong.path()}).err);
}

}  // namespace
