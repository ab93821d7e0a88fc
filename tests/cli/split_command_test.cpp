// `quoravel split`: the runs on the command line, what it prints, and its exit codes.

#include "cli_helpers.h"
#include "cli/interrupt.h"
#include "cli/split_progress.h"
#include "support/file_size_limit.h"
#include "support/samples.h"
#include "support/scratch_folder.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using cli_test::RunCli;
using test_support::SamplePath;

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test starts with an empty destination of
// its own and can tell from it whether a run wrote anything.
class SplitCommand : public ::testing::Test {
protected:
    // Runs split on the unprotected sample into m_dest, with `extra` after the fixed arguments.
    // Tests that need another source or destination call RunCli themselves.
    cli_test::Outcome Split(std::vector<std::string> extra) {
        std::vector<std::string> args = {"split", SamplePath("aspose-source.pst"), "--dest", m_dest.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    }

    // The lines printed: "Output folder: F" and then each output, which must exist.
    static std::vector<std::string> Lines(const std::string& out) {
        // getline gives no extra line after the final line end, so "a\nb\n" is two lines and empty
        // text is none. The counts checked in the tests rely on this.
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Some tests check that this folder is still empty after a refused run, which also rules out
    // an output folder left there.
    test_support::ScratchFolder m_dest;
};

TEST_F(SplitCommand, EachModePrintsItsOutputFolderAndFiles) {
    const struct {
        std::vector<std::string> args;
        std::string prefix;
        std::vector<std::string> files;
    } cases[] = {
        {{"--mode", "single"}, "SingleFldBased_", {"SingleFldSplit.pst"}},
        {{"--mode", "separate", "--folder", "\\\\Outlook\\Inbox", "--folder", "\\\\outlook\\calendar"},
         "SeparateFldBased_", {"SeparateFldSplit0.pst", "SeparateFldSplit1.pst"}},
        {{"--mode", "date", "--range", "2000-01-01 00:00:00..2030-01-01 00:00:00"}, "DateRangeBased_",
         {"DateRangeBased.pst"}},
        {{"--mode", "sender", "--sender", "saqib.razzaq@xp.local", "--format", "ansi", "--encryption", "best"},
         "SenderEmailIDBased_", {"SenderEmailIDBased.pst"}},
    };
    // The destination is shared by the four runs, and each must name an output folder with its own
    // mode's prefix.
    for (const auto& c : cases) {
        const auto result = Split(c.args);
        EXPECT_EQ(result.code, 0) << result.err;
        // No progress when standard error is not a terminal: only the summary, and no failure.
        EXPECT_EQ(result.err.rfind("Copied ", 0), 0u) << result.err;
        // An error line starts with "quoravel:", so its absence shows that the summary is not
        // followed by a failure.
        EXPECT_EQ(result.err.find("quoravel:"), std::string::npos) << result.err;
        const auto lines = Lines(result.out);
        // Has to stop the test on failure, since the indexing of lines below relies on the count:
        // one line for the folder and one for each file.
        ASSERT_EQ(lines.size(), c.files.size() + 1) << result.out;
        const std::string prefix = "Output folder: " + m_dest.path() + "/" + c.prefix;
        ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
        // What follows the label is the full folder path with its closing separator, so a file
        // name can be appended as it is.
        const std::string folder = lines[0].substr(std::string("Output folder: ").size());
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(lines[i + 1], folder + c.files[i]);
            EXPECT_TRUE(fs::exists(lines[i + 1]));
        }
        // Being there is not enough: the first output must also pass the tool's own check.
        const auto check = RunCli({"check", lines[1]});
        EXPECT_EQ(check.code, 0) << check.out << check.err;
    }
}

// The byte sizes probe the lower limit closely: 271359 is one less than the 271360 that the
// message names, and 271360 itself is accepted in the by-size test below. The range case with
// equal bounds shows that an empty range is refused, not only a reversed one.
TEST_F(SplitCommand, UsageErrorsExitTwoAndNameWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{}, "split needs --mode"},
        {{"--mode", "halves"}, "--mode takes size, date, sender, single, separate, year or month"},
        {{"--mode", "single", "--folder", "\\\\Outlook\\Nope"}, "the source has no folder \\\\Outlook\\Nope"},
        {{"--mode", "date", "--range", "2024-01-01 00:00:00"}, "takes START..END"},
        {{"--mode", "date", "--range", "2024-02-30 00:00:00..2024-03-01 00:00:00"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--mode", "date", "--range", "2024-03-01 00:00:00..2024-03-01 00:00:00"}, "the start must come before"},
        {{"--mode", "sender"}, "needs at least one --sender"},
        {{"--mode", "single", "--format", "pdf"}, "--format takes unicode or ansi"},
        {{"--mode", "size"}, "Please enter file size to split selected PST file."},
        {{"--mode", "size", "--size", "4", "--unit", "MB"}, "Please enter size greater than or equal to 5 MB"},
        {{"--mode", "size", "--size", "5", "--unit", "MB"}, "Please select file size less than original PST file size."},
        {{"--mode", "size", "--size", "1287169"}, "Please select file size less than original PST file size."},
        {{"--mode", "size", "--size", "271359"}, "Please enter size greater than or equal to 271360 bytes"},
        {{"--mode", "size", "--size", "1.5", "--unit", "GB"}, "--size takes a whole number"},
        {{"--mode", "size", "--size", "1", "--unit", "kB"}, "--unit takes MB or GB"},
    };
    for (const auto& c : cases) {
        const auto result = Split(c.args);
        EXPECT_EQ(result.code, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // The output folder line must not appear either, so a script reading standard output gets
        // nothing from a refused run.
        EXPECT_EQ(result.out, "");
    }
    // Checked once after all the cases: one refused run that created so much as an output folder
    // would show here.
    EXPECT_TRUE(fs::is_empty(m_dest.path()));
}

// A range bound the local clock skips or shows twice is refused as the date page refuses it,
// with the page's message.
TEST_F(SplitCommand, ARangeBoundTheClocksSkipOrRepeatIsRefusedAsOnTheDatePage) {
    // Set before the runs, because whether a local time exists depends on the zone. In Berlin the
    // clocks went from 02:00 to 03:00 on 31 March 2024, so 02:30 never came. On 27 October they
    // went from 03:00 back to 02:00, so 02:30 came twice.
    test_support::InZone berlin("Europe/Berlin");
    const struct {
        const char* range;
        std::string says;
    } cases[] = {
        {"2024-03-31 02:30:00..2024-03-31 04:00:00",
         "The start date and time March 31, 2024 02:30:00 does not exist in this time zone: the clocks skip "
         "that hour when daylight saving time begins. Please choose another time."},
        {"2024-10-27 00:00:00..2024-10-27 02:30:00",
         "The end date and time October 27, 2024 02:30:00 happens twice in this time zone: the clocks repeat "
         "that hour when daylight saving time ends. Please choose a time outside that hour."},
    };
    for (const auto& c : cases) {
        const auto result = Split({"--mode", "date", "--range", c.range});
        EXPECT_EQ(result.code, 2) << result.err;
        // The message tells which bound is wrong: the first case has a bad start and a good end,
        // the second a good start and a bad end.
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(fs::is_empty(m_dest.path()));
}

// Outputs are numbered; an item larger than the limit alone gets one of its own, which the
// summary tells on standard error, and the split still succeeds.
TEST_F(SplitCommand, BySizeNumbersItsOutputsAndTellsOfAnItemLargerThanTheLimit) {
    // 271360 is the smallest size the command accepts, which makes it easy for a single item to
    // exceed it.
    const auto result = Split({"--mode", "size", "--size", "271360", "--folder", "\\\\Outlook\\Sent Items"});
    EXPECT_EQ(result.code, 0) << result.err;
    // The whole text is compared, so a second notice or an error line would fail the test. The
    // item too large is still counted among the 6 copied.
    EXPECT_EQ(result.err, "Copied 6 of the 6 items in the selected folders.\n"
                          "\\\\Outlook\\Sent Items: item 5 (HTML body) is larger than the size limit alone: "
                          "it has a file of its own (SizeBasedSplit1.pst)\n");
    const auto lines = Lines(result.out);
    // The folder line and three outputs. SizeBasedSplit1.pst holds the large item alone, which
    // leaves the other five items to files 0 and 2.
    ASSERT_EQ(lines.size(), 4u) << result.out;
    const std::string folder = lines[0].substr(std::string("Output folder: ").size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i) + 1], folder + "SizeBasedSplit" + std::to_string(i) + ".pst");
}

// Both cases end with code 1, not the 2 of a usage error: the arguments are well formed, and it is
// the file system that does not fit them.
TEST_F(SplitCommand, ADestinationThatCannotHoldTheOutputsIsAnError) {
    auto result = RunCli({"split", SamplePath("aspose-source.pst"), "--dest", m_dest.file("missing"),
                          "--mode", "single"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "quoravel: there is no folder at " + m_dest.file("missing") + "\n");

    // The temporary stream is closed at the end of this statement, so a regular file stands at the
    // path before split is given it as its destination.
    std::ofstream(m_dest.file("file")) << "x";
    result = RunCli({"split", SamplePath("aspose-source.pst"), "--dest", m_dest.file("file"),
                     "--mode", "single"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("could not be created"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(SplitCommand, AnEmptyNewPasswordIsRefused) {
    cli_test::PasswordFile empty("");
    const auto result = Split({"--mode", "single", "--new-password-file", empty.path()});
    // Code 1 and not 2: the option is given correctly, and only the content of the file it names
    // is at fault.
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("is empty"), std::string::npos) << result.err;
}

TEST_F(SplitCommand, ProtectedSourceAndOutputs) {
    // The new password has letters outside ASCII, so writing the outputs and opening them again
    // must treat its bytes alike.
    cli_test::PasswordFile source("Password1"), target("Grüße");
    const auto result = RunCli({"split", SamplePath("aspose-passwordprotectedPST.pst"), "--dest", m_dest.path(),
                                "--mode", "single", "--password-file", source.path(), "--new-password-file",
                                target.path()});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto output = Lines(result.out).at(1);
    EXPECT_EQ(RunCli({"info", output}).code, 1);  // needs the password now
    const auto info = RunCli({"info", output, "--password-file", target.path()});
    EXPECT_EQ(info.code, 0) << info.err;
    // The items are counted in the output itself, which shows that they were copied and can be
    // read under the new password.
    EXPECT_NE(info.out.find("Total Mails: 18"), std::string::npos) << info.out;
}

// Ctrl-C answers like Stop: the run is told to stop, and a second Ctrl-C is left to the system.
TEST(SplitInterrupt, CtrlCStopsTheRun) {
    std::ostringstream err;
    cli::SplitProgress progress(err, false);
    {
        // Must exist before the signal is raised: the default action of SIGINT would end the whole
        // test program.
        const cli::InterruptStops interrupt;
        EXPECT_TRUE(progress.KeepRunning());
        // raise returns only after the handler has run, so the next line already sees its effect
        // without waiting.
        std::raise(SIGINT);
        EXPECT_FALSE(progress.KeepRunning());
        EXPECT_TRUE(progress.stopped());
    }
    // The word struct is needed here, because sigaction is also the name of a function.
    struct sigaction now {};
    // With a null new action the call changes nothing and only reports the one in force.
    sigaction(SIGINT, nullptr, &now);
    // Once the guard is gone the default action is back, so a later Ctrl-C ends the process as
    // usual.
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace

// Names match whatever their case, so the two spellings of Inbox are one folder and give 8 items,
// not 16. The top folder stands for all 16, and naming Sent Items beside it must not add its 6
// items a second time.
TEST_F(SplitCommand, EachFolderIsCopiedOnceAndTheTopFolderNamesEveryFolder) {
    const struct {
        std::vector<std::string> folders;
        std::string inOutput;
    } cases[] = {
        {{"\\\\Outlook\\Inbox", "\\\\outlook\\INBOX"}, "Total Mails: 8\n"},
        {{"\\\\Outlook"}, "Total Mails: 16\n"},
        {{"\\\\Outlook\\Sent Items", "\\\\OUTLOOK"}, "Total Mails: 16\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--mode", "single"};
        for (const auto& folder : c.folders) args.insert(args.end(), {"--folder", folder});
        const auto result = Split(args);
        ASSERT_EQ(result.code, 0) << result.err;
        const auto info = RunCli({"info", Lines(result.out).at(1)});
        // The expected text ends with the line end, so a longer number that starts with the same
        // digits does not match.
        EXPECT_NE(info.out.find(c.inOutput), std::string::npos) << info.out;
    }
}

TEST_F(SplitCommand, AnEncryptionAPasswordWouldReplaceIsRefused) {
    cli_test::PasswordFile password("secret");
    for (const char* encryption : {"none", "best"}) {
        const auto result =
            Split({"--mode", "single", "--encryption", encryption, "--new-password-file", password.path()});
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find("cannot go with --new-password-file"), std::string::npos) << result.err;
    }
    // Has to come before the accepted run below, which writes its output here.
    EXPECT_TRUE(fs::is_empty(m_dest.path()));
    // Of the encryptions tried, "compressible" is the one that may be named together with a new
    // password.
    const auto result =
        Split({"--mode", "single", "--encryption", "compressible", "--new-password-file", password.path()});
    EXPECT_EQ(result.code, 0) << result.err;
}

TEST_F(SplitCommand, TheSummarySaysWhatTheRuleLeftOutAndWhy) {
    // No item of the sample is dated in 1990. A rule that matches nothing is still a success, and
    // the summary has to tell the user why nothing was copied.
    const auto dated = Split({"--mode", "date", "--range", "1990-01-01 00:00:00..1990-01-02 00:00:00"});
    EXPECT_EQ(dated.code, 0) << dated.err;
    EXPECT_NE(dated.err.find("Copied 0 of the 16 items in the selected folders."), std::string::npos) << dated.err;
    EXPECT_NE(dated.err.find("a date outside every range."), std::string::npos) << dated.err;
    EXPECT_NE(dated.err.find("No item matched the rule: nothing was copied."), std::string::npos) << dated.err;

    const auto sent = Split({"--mode", "sender", "--sender", "nobody@example.com"});
    EXPECT_NE(sent.err.find("from senders that were not chosen."), std::string::npos) << sent.err;

    // Here there was nothing to choose from, which gets another message than items that a rule
    // left out.
    const auto empty = Split({"--mode", "single", "--folder", "\\\\Outlook\\Outbox"});
    EXPECT_NE(empty.err.find("The selected folders hold no items: nothing was copied."), std::string::npos)
        << empty.err;
}

// A dry run prints the files the split then writes with the items each holds, and the same
// summary; it writes nothing itself, not even the output folder.
TEST_F(SplitCommand, TheDryRunPrintsWhatTheSplitThenWrites) {
    const std::vector<std::vector<std::string>> rules = {
        {"--mode", "year"},
        {"--mode", "month", "--folder", "\\\\Outlook\\Inbox"},
        {"--mode", "separate", "--folder", "\\\\Outlook\\Inbox", "--folder", "\\\\Outlook\\Calendar"},
        {"--mode", "sender", "--sender", "saqib.razzaq@xp.local"},
    };
    // Taken by copy, because --dry-run is added for the first run and removed again for the
    // second. Both runs thus differ in that option alone.
    for (auto args : rules) {
        SCOPED_TRACE(args[1]);
        args.push_back("--dry-run");
        const auto dry = Split(args);
        EXPECT_EQ(dry.code, 0) << dry.err;
        // Only tells something before the real run. It also relies on the previous rule's output
        // folder having been removed.
        EXPECT_TRUE(fs::is_empty(m_dest.path()));
        args.pop_back();
        const auto real = Split(args);
        ASSERT_EQ(real.code, 0) << real.err;

        // Both runs are brought to the same form, "name count" for the files and plain lines for
        // the summary, so that they can be compared whole.
        std::vector<std::string> foretold, written, foretoldSummary;
        for (const auto& line : Lines(dry.out)) {
            const auto tab = line.find('\t');
            if (tab != std::string::npos) {
                // A file line is the name, a tab, the count and a space before the rest. In
                // "a.pst\t8 items" the tab is at 5 and the space at 7, so 7 - 5 - 1 = 1 character
                // is taken and the result is "a.pst 8".
                foretold.push_back(line.substr(0, tab) + " " + line.substr(tab + 1, line.find(' ', tab) - tab - 1));
            } else if (line.rfind("Would copy ", 0) == 0) {
                // "Would copy " is 11 characters long. Swapping it for "Copied " is the one change
                // needed to turn the dry summary into the real one.
                foretoldSummary.push_back("Copied " + line.substr(11));
            } else if (line.rfind("Output folder: ", 0) != 0) {
                foretoldSummary.push_back(line);
            }
        }
        const auto lines = Lines(real.out);
        // Starts after the output folder line. The counts come from opening the written files with
        // info, not from what split says about them.
        for (auto output = lines.begin() + 1; output != lines.end(); ++output) {
            const auto info = RunCli({"info", *output});
            // 13 is the length of "Total Mails: ", so the text now starts at the number, which the
            // next line cuts at the line end.
            const auto total = info.out.substr(info.out.find("Total Mails: ") + 13);
            written.push_back(fs::path(*output).filename().string() + " " + total.substr(0, total.find('\n')));
        }
        // Two empty lists would be equal, so this keeps the comparison below from passing without
        // a single file.
        EXPECT_FALSE(foretold.empty());
        EXPECT_EQ(foretold, written);
        EXPECT_EQ(foretoldSummary, Lines(real.err));
        // Leaves the destination empty again for the dry run of the next rule.
        fs::remove_all(lines[0].substr(std::string("Output folder: ").size()));
    }
}

TEST_F(SplitCommand, AFullDiskStopsTheRunWithOneReason) {
    // 400 << 10 is 409600 bytes. The limit is held in an optional so that it can be lifted
    // straight after the run, before the checks and the cleanup of the test.
    std::optional<test_support::FileSizeLimit> limit(400 << 10);
    const auto result = Split({"--mode", "separate"});
    limit.reset();
    EXPECT_EQ(result.code, 1);
    // Counts the lines on standard error. Without --folder the run covers many items, and a reason
    // repeated for each one that could not be written would go past four lines.
    const auto reasons = std::count(result.err.begin(), result.err.end(), '\n');
    EXPECT_LE(reasons, 4) << result.err;
    EXPECT_NE(result.err.find("the split stopped there: "), std::string::npos) << result.err;
}
