// `quoravel info` on every sample prints what the samples' README says an independent reader
// sees; protected samples need their passwords; damage is reported with the engine's words.

#include "cli_helpers.h"
#include "store/contract.h"
#include "store/store_error.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

using cli_test::PasswordFile;
using test_support::ReadBytes;
using cli_test::RunCli;
using test_support::SamplePath;

namespace {

// What the README lists for a sample: "STORE kind name total" and its "FOLDER entry" lines.
struct Listed {
    // 1 stands for an ANSI file; any other value is expected to print as Unicode.
    int kind = 0;
    // Kept as text, since it is only pasted into the expected output.
    std::string total;
    std::vector<std::string> entries;
};

// Reads line by line, remembering the sample named by the last "### " heading. A README that
// cannot be opened gives an empty map, not an error, so the caller has to check the size.
std::map<std::string, Listed> ReadmeListing() {
    std::map<std::string, Listed> listed;
    std::ifstream in(SamplePath("README.md"));
    std::string line, sample;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) {
            sample = line.substr(4);
        } else if (line.rfind("## ", 0) == 0) {
            sample.clear();  // a new section: the listing of what libpff sees has ended
        } else if (line.rfind("    STORE ", 0) == 0 && !sample.empty()) {
            // The kind is one digit after four spaces and "STORE ". The total is whatever follows
            // the last space, so a name with spaces does no harm: "    STORE 1 My file 20" gives
            // kind 1 and total "20".
            listed[sample].kind = std::stoi(line.substr(10, 1));
            listed[sample].total = line.substr(line.rfind(' ') + 1);
        } else if (line.rfind("    FOLDER ", 0) == 0 && listed.count(sample)) {
            // A folder line counts only once its sample's STORE line has made the entry. Order is
            // kept, because the output is compared as one text.
            listed[sample].entries.push_back(line.substr(11));
        }
    }
    return listed;
}

// Samples absent from this map are opened without a password, so a new protected sample needs an
// entry here.
const std::map<std::string, std::string> kPasswords = {
    {"pstsdk-test_ansi.pst", "test"},
    {"pstsdk-test_unicode.pst", "test"},
    {"aspose-passwordprotectedPST.pst", "Password1"},
};

TEST(Info, PrintsWhatTheReadmeListsForEverySampleAndLeavesTheFileAsItWas) {
    const auto listed = ReadmeListing();
    // With an empty listing the loop below would check nothing and the test would pass.
    ASSERT_GE(listed.size(), 10u) << "the README's listing was not found";
    for (const auto& [sample, expected] : listed) {
        if (sample == "javalibpst-passworded.pst") continue;  // its password is unknown
        SCOPED_TRACE(sample);
        const auto path = SamplePath(sample);
        // Read before the run, as these bytes give both the expected size and the copy that the
        // last check compares with.
        const auto before = ReadBytes(path);

        std::vector<std::string> args = {"info", path};
        // Declared outside the if so that the password file object lives until the command has
        // run.
        std::optional<PasswordFile> password;
        if (kPasswords.count(sample)) {
            password.emplace(kPasswords.at(sample));
            args.insert(args.end(), {"--password-file", password->path()});
        }
        const auto result = RunCli(args);

        // The whole output is built and compared, so an additional line, a missing one or a
        // changed folder order fails the test.
        std::string wanted = "PST Name: " + path + "\nPST File Type: " +
                             (expected.kind == 1 ? "ANSI PST" : "UNICODE PST") +
                             "\nPST File Size(Bytes): " + std::to_string(before.size()) +
                             "\nTotal Mails: " + expected.total + "\n";
        for (const auto& entry : expected.entries) wanted += entry + "\n";
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, wanted);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(ReadBytes(path), before) << "the source changed";
    }
}

TEST(Info, AProtectedSourceWithoutItsPasswordIsRefusedWithPasswordNeeded) {
    // Differs from the right password "test" only in its capital, so this also shows that case
    // matters. For the other two samples it is simply wrong.
    const PasswordFile wrong("Test\n");
    const std::vector<std::vector<std::string>> refused = {
        {"info", SamplePath("pstsdk-test_ansi.pst")},
        {"info", SamplePath("pstsdk-test_ansi.pst"), "--password-file", wrong.path()},
        {"info", SamplePath("aspose-passwordprotectedPST.pst"), "--password-file", wrong.path()},
        {"info", SamplePath("javalibpst-passworded.pst")},
        {"info", SamplePath("javalibpst-passworded.pst"), "--password-file", wrong.path()},
    };
    for (const auto& args : refused) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, 1) << args[1];
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("(0x8004011D)"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// The same password is written four ways. A carriage return before the line feed is dropped with
// it, and a second line is ignored: "test\r\n" and "test\nsecond line\n" both have to open the
// sample.
TEST(Info, ThePasswordIsTheFilesFirstLineWithoutItsLineBreak) {
    for (const std::string bytes : {"test", "test\n", "test\r\n", "test\nsecond line\n"}) {
        const PasswordFile file(bytes);
        const auto result =
            RunCli({"info", SamplePath("pstsdk-test_unicode.pst"), "--password-file", file.path()});
        EXPECT_EQ(result.code, 0) << result.err;
    }
    // A password file that cannot be read is reported as such, not as a wrong password.
    const auto missing = RunCli({"info", SamplePath("pstsdk-test_unicode.pst"), "--password-file",
                                 SamplePath("no-such-password-file")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("password file"), std::string::npos) << missing.err;
}

TEST(Info, ADamagedOrMissingSourceGivesOneLineWithTheEnginesDescription) {
    // The engine is asked directly and its answer becomes the expected line, so a reworded
    // description needs no change here.
    std::string engineSays;
    try {
        store::CreateSession()->OpenPstFile(SamplePath("aspose-bad-header-crc.pst"),
                                            store::kOpenExisting, std::nullopt, std::nullopt,
                                            std::nullopt);
    } catch (const store::StoreError& error) {
        // "0x", eight digits and the closing null take 11 of the 16 bytes.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", error.code());
        engineSays = error.description() + " (" + code + ")";
    }
    // Still empty if the open above did not throw, in which case there is nothing to compare with.
    ASSERT_FALSE(engineSays.empty());
    const auto damaged = RunCli({"info", SamplePath("aspose-bad-header-crc.pst")});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(damaged.out, "");
    EXPECT_EQ(damaged.err, "quoravel: " + engineSays + "\n");

    const auto missing = RunCli({"info", SamplePath("no-such.pst")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "quoravel: there is no file at " + SamplePath("no-such.pst") + "\n");
}

// The file names are mere words here. Exit code 2 sets a wrong command line apart from the 1 that
// a source which cannot be opened gives.
TEST(CommandLine, UsageErrorsExit2WithTheUsage) {
    const std::vector<std::vector<std::string>> wrong = {
        {"info"},
        {"info", "a.pst", "b.pst"},
        {"info", "a.pst", "--password-file"},
        {"info", "a.pst", "--password", "secret"},
        {"info", "a.pst", "--password-file", "x", "--password-file", "y"},
        {"info", "a.pst", "--folder", "x"},
        {"senders"},
        {"senders", "a.pst", "--dest", "x"},
    };
    for (const auto& args : wrong) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, 2) << args.size();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
