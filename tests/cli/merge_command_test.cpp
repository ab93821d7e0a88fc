// `quoravel merge`: what it prints, the passwords of several sources, and the refusals, each of
// which is one line on standard error and leaves no OUT.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "cli_helpers.h"
#include "support/samples.h"
#include "support/file_size_limit.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using cli_test::PasswordFile;
using cli_test::RunCli;
using test_support::SamplePath;

// Holds 16 items, so naming it twice as a source gives the 32 that the cases below count from.
const std::string kAspose = SamplePath("aspose-source.pst");

// Returns the line without its line break, such as "Total Mails: 32". When info prints no such
// line its error text comes back instead, so a failed comparison shows the reason and a caller can
// look for words in it.
std::string TotalMails(const std::string& path, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"info", path};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto info = RunCli(args);
    const auto at = info.out.find("Total Mails: ");
    return at == std::string::npos ? info.err : info.out.substr(at, info.out.find('\n', at) - at);
}

// Merging a file with itself gives each item a twin in the same folder: without --dedupe all 32
// stay, with it 32 - 16 = 16 do.
TEST(MergeCommand, PrintsTheNewFileAndSaysWhatWasLeftOut) {
    const struct {
        std::vector<std::string> extra;
        std::string summary;
        std::string total;
    } cases[] = {
        {{}, "Copied 32 of the 32 items in the sources.\n", "Total Mails: 32"},
        {{"--dedupe"},
         "Copied 16 of the 32 items in the sources.\n"
         "16 items are the same message as an item kept in the same folder.\n",
         "Total Mails: 16"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, because merge refuses an OUT that already exists.
        test_support::ScratchFolder scratch;
        const auto out = scratch.file("merged.pst");
        std::vector<std::string> args = {"merge", out, kAspose, kAspose};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, out + "\n");
        EXPECT_EQ(result.err, c.summary);
        EXPECT_EQ(TotalMails(out), c.total);
        EXPECT_EQ(RunCli({"check", out}).code, 0);
    }
}

// Each protected source opens with the first given password that fits it, whatever the order;
// the new file takes a password of its own.
TEST(MergeCommand, ProtectedSourcesTakeTheGivenPasswordsInAnyOrder) {
    test_support::ScratchFolder scratch;
    PasswordFile test("test"), password1("Password1"), secret("secret");
    const auto out = scratch.file("merged.pst");
    // The passwords come in the opposite order to the sources they fit, and the third source needs
    // none, so matching them by position would fail.
    const auto result = RunCli({"merge", out, SamplePath("pstsdk-test_unicode.pst"),
                                SamplePath("aspose-passwordprotectedPST.pst"), SamplePath("pstsdk-sample1.pst"),
                                "--password-file", password1.path(), "--password-file", test.path(),
                                "--new-password-file", secret.path(), "--format", "ansi"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "Copied 21 of the 21 items in the sources.\n");
    // Without a password info fails and TotalMails hands back its error, which shows that the new
    // file really is protected.
    EXPECT_NE(TotalMails(out).find("password"), std::string::npos);
    EXPECT_EQ(TotalMails(out, {"--password-file", secret.path()}), "Total Mails: 20");  // one item is in the top folder
}

TEST(MergeCommand, RefusalsAreOneLineAndLeaveNoOutput) {
    test_support::ScratchFolder scratch;
    PasswordFile wrong("wrong");
    const auto out = scratch.file("merged.pst");
    const struct {
        std::vector<std::string> args;
        // 2 for a wrong command line, 1 for a source that is refused.
        int code;
        std::string says;
    } cases[] = {
        {{"merge", out}, 2, "merge takes OUT.pst and at least one SOURCE"},
        {{"merge", out, kAspose, scratch.file("missing.pst")}, 1, "there is no file at"},
        {{"merge", out, kAspose, SamplePath("aspose-bad-header-crc.pst")}, 1, "aspose-bad-header-crc.pst: The file is damaged"},
        {{"merge", out, SamplePath("pstsdk-test_ansi.pst"), "--password-file", wrong.path()}, 1,
         "pstsdk-test_ansi.pst: The password of the PST file is wrong."},
        {{"merge", out, kAspose, "--format", "pdf"}, 2, "--format takes unicode or ansi"},
    };
    for (const auto& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.code, c.code) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // Only refusals with code 1 are held to a single line; a usage error may print more.
        if (c.code == 1) {
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
        EXPECT_EQ(result.out, "");
        // The whole folder must be empty, not just free of merged.pst, so a leftover under another
        // name fails too. It also leaves OUT free for the next case.
        EXPECT_TRUE(fs::is_empty(scratch.path()));
    }

    // Has to follow the loop, which expects an empty folder. The unnamed stream closes at the end
    // of the statement, so the four bytes are on disk before merge runs, and the size check at the
    // end shows that they were not replaced.
    std::ofstream(out) << "mine";
    const auto taken = RunCli({"merge", out, kAspose});
    EXPECT_EQ(taken.code, 1);
    EXPECT_EQ(taken.err, "quoravel: " + out + " already exists: a merge writes a new file only\n");
    EXPECT_EQ(fs::file_size(out), 4u);
}

TEST(MergeCommand, AFullDiskLeavesNoOutput) {
    test_support::ScratchFolder scratch;
    // 400 << 10 is 409,600 bytes, less than the merged file needs, so a write fails partway
    // through.
    std::optional<test_support::FileSizeLimit> limit(400 << 10);
    const auto result = RunCli({"merge", scratch.file("merged.pst"), kAspose, kAspose});
    // Lifted before the checks, so that the limit covers the merge alone and not what the test
    // itself writes.
    limit.reset();
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("could not be written"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

}  // namespace
