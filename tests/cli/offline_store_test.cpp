// Offline stores (OST) as sources of the command line, judged by pst-extractor (the OST) and
// libpff (the PSTs made from it): `info` of the 4 KiB sample and of a small OST with 512-byte
// pages, `convert` of both into Unicode and ANSI PSTs, and a split from the sample. The small
// OST, written by this engine, is judged by pst-extractor too, and the PSTs made by what they
// were made from: libpff finds no top folder in an OST without an entry id.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_helpers.h"
#include "support/mail_summaries.h"
#include "support/samples.h"
#include "support/scratch_folder.h"
#include "support/small_ost.h"

namespace {

using cli_test::RunCli;
using test_support::SamplePath;
using test_support::ExtractorMissing;
using test_support::Lines;
using test_support::Only;
using test_support::Quoted;
using test_support::RunTool;
using test_support::ScratchFolder;

const std::string kOst = "pstextractor-outlookcom-pdf.ost";

#define SKIP_WITHOUT_EXTRACTOR()                                                          \
    if (const auto missing = ExtractorMissing()) GTEST_SKIP() << *missing << ": no judge of OST files"

#define SKIP_WITHOUT_PYPFF()                                                                  \
    if (RunTool("/usr/bin/python3 -c 'import pypff'").exitCode != 0)                          \
    GTEST_SKIP() << "python3-pypff is not installed: the PSTs made cannot be judged"

std::vector<std::string> ExtractorLines(const std::string& store) {
    const auto result = test_support::ExtractorSummary(store);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return Lines(result.output);
}

std::vector<std::string> PypffLines(const std::string& store) {
    const auto result = test_support::PypffSummary(store);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return Lines(result.output);
}

// Items per folder path, from ITEM lines.
std::map<std::string, std::size_t> ItemsPerFolder(const std::vector<std::string>& lines) {
    std::map<std::string, std::size_t> counts;
    for (const auto& line : Only(lines, "ITEM")) ++counts[line.substr(5, line.find('\t', 5) - 5)];
    return counts;
}

// Every item pst-extractor lists is among libpff's items of the PST made (pst-extractor lists
// fewer in files with 4 KiB pages: see pst_extractor_items.js), and the PST holds as many items
// in each folder as the OST's folder counts say.
void ExpectTheSameMail(const std::vector<std::string>& ost, const std::vector<std::string>& pst) {
    EXPECT_EQ(Only(pst, "FOLDER"), Only(ost, "FOLDER"));
    const auto judged = Only(ost, "ITEM");
    const auto made = Only(pst, "ITEM");
    EXPECT_TRUE(std::includes(made.begin(), made.end(), judged.begin(), judged.end()));
    EXPECT_GT(judged.size(), 0u);
    for (const auto& folder : Only(ost, "FOLDER")) {
        const auto path = folder.substr(7, folder.rfind('\t') - 7);
        const auto count = std::stoul(folder.substr(folder.rfind('\t') + 1));
        EXPECT_EQ(ItemsPerFolder(pst)[path], count) << path;
    }
}

TEST(OfflineStoreCli, InfoOfTheSampleIsTheTreePstExtractorReads) {
    const auto result = RunCli({"info", SamplePath(kOst)});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("PST File Type: UNICODE OST\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Total Mails: 162\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n\\\\pstextractor-outlookcom-pdf\\Inbox[2]\\IPM.Note\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Root - Public"), std::string::npos);
    EXPECT_EQ(result.out.find("Finder"), std::string::npos);
    SKIP_WITHOUT_EXTRACTOR();
    EXPECT_EQ(test_support::InfoFolderLines(result.out), Only(ExtractorLines(SamplePath(kOst)), "FOLDER"));
}

TEST(OfflineStoreCli, InfoOfASmallOstWithSmallPagesShowsBothNamesakes) {
    ScratchFolder scratch;
    const auto ost = test_support::MakeSmallOst(scratch.file("mailbox.ost"));
    const auto result = RunCli({"info", ost});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("PST File Type: UNICODE OST\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Total Mails: " + std::to_string(test_support::kSmallOstMailItems) + "\n"),
              std::string::npos) << result.out;
    EXPECT_EQ(test_support::InfoFolderLines(result.out),
              (std::vector<std::string>{"FOLDER\t\\\\Inbox\t1", "FOLDER\t\\\\Inbox\t2",
                                        "FOLDER\t\\\\Sent Items\t6"}));
    EXPECT_NE(result.out.find("\\\\mailbox\\Inbox[2]\\IPM.Note\n\\\\mailbox\\Inbox[1]\\IPM.Note\n"), std::string::npos)
        << result.out;
    SKIP_WITHOUT_EXTRACTOR();
    EXPECT_EQ(test_support::InfoFolderLines(result.out), Only(ExtractorLines(ost), "FOLDER"));
}

TEST(OfflineStoreCli, SendersOfTheSample) {
    const auto result = RunCli({"senders", SamplePath(kOst)});
    ASSERT_EQ(result.code, 0) << result.err;
    for (const char* address : {"\tepfromer@gmail.com\n", "\tno-reply@microsoft.com\n"})
        EXPECT_NE(result.out.find(address), std::string::npos) << result.out;
}

// The check reads 512-byte pages only: of a 4 KiB-page OST it says so, and never calls it damaged.
TEST(OfflineStoreCli, CheckOfTheSampleSaysItCannotReadItNotThatItIsDamaged) {
    const auto result = RunCli({"check", SamplePath(kOst)});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("4 KiB pages"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("damaged"), std::string::npos) << result.err;
}

// Into both formats: our check, pffinfo and libpff's reading of the PST made against
// pst-extractor's reading of the OST.
TEST(OfflineStoreCli, ConvertMakesPstsOfTheSamplesMail) {
    SKIP_WITHOUT_EXTRACTOR();
    SKIP_WITHOUT_PYPFF();
    const auto judged = ExtractorLines(SamplePath(kOst));
    for (const char* format : {"unicode", "ansi"}) {
        ScratchFolder scratch;
        const auto target = scratch.file("mail.pst");
        const auto result = RunCli({"convert", SamplePath(kOst), target, "--format", format});
        ASSERT_EQ(result.code, 0) << format << ": " << result.err;
        EXPECT_NE(result.err.find("Copied 162 items"), std::string::npos) << result.err;
        const auto check = RunCli({"check", target});
        EXPECT_EQ(check.code, 0) << format << ": " << check.out << check.err;
        const auto pffinfo = RunTool("pffinfo " + Quoted(target));
        EXPECT_EQ(pffinfo.exitCode, 0) << pffinfo.output;
        const auto made = PypffLines(target);
        ExpectTheSameMail(judged, made);
        // pst-extractor reads all of a Unicode PST's rows, the holiday calendar's three blocks of
        // them included (its arithmetic for ANSI tables of more than one block is its own).
        if (format == std::string("unicode")) {
            EXPECT_EQ(Only(ExtractorLines(target), "ITEM"), Only(made, "ITEM"));
        }
        const auto info = RunCli({"info", target});
        EXPECT_NE(info.out.find(std::string("PST File Type: ") + (format == std::string("ansi") ? "ANSI" : "UNICODE") +
                                " PST\n"),
                  std::string::npos) << info.out;
        EXPECT_NE(info.out.find("\n\\\\pstextractor-outlookcom-pdf\\Inbox[2]"), std::string::npos) << info.out;
    }
}

// The two sibling Inboxes stay two folders, each with its own items; the item outside
// IPM_SUBTREE is not copied.
TEST(OfflineStoreCli, ConvertKeepsNamesakeSiblingsApart) {
    SKIP_WITHOUT_PYPFF();
    ScratchFolder scratch;
    const auto ost = test_support::MakeSmallOst(scratch.file("mailbox.ost"));
    for (const char* format : {"unicode", "ansi"}) {
        const auto target = scratch.file(std::string(format) + ".pst");
        const auto result = RunCli({"convert", ost, target, "--format", format});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(RunCli({"check", target}).code, 0);
        const auto made = PypffLines(target);
        EXPECT_EQ(Only(made, "FOLDER"),
                  (std::vector<std::string>{"FOLDER\t\\\\Deleted Items\t0", "FOLDER\t\\\\Inbox\t1",
                                            "FOLDER\t\\\\Inbox\t2", "FOLDER\t\\\\Sent Items\t6"}));
        EXPECT_EQ(Only(made, "ITEM").size(), static_cast<std::size_t>(test_support::kSmallOstMailItems));
    }
}

// One split rule end to end: one file per folder, each judged against the OST's folder.
TEST(OfflineStoreCli, SplitsTheSampleOneFilePerFolder) {
    SKIP_WITHOUT_PYPFF();
    ScratchFolder scratch;
    const auto result = RunCli({"split", SamplePath(kOst), "--dest", scratch.path(), "--mode", "separate",
                                "--folder", "\\\\pstextractor-outlookcom-pdf\\Inbox",
                                "--folder", "\\\\pstextractor-outlookcom-pdf\\Calendar\\United States holidays"});
    ASSERT_EQ(result.code, 0) << result.err;
    std::size_t items = 0;
    std::vector<std::string> outputs;
    for (const auto& line : Lines(result.out))
        if (line.size() > 4 && line.substr(line.size() - 4) == ".pst") outputs.push_back(line);
    ASSERT_EQ(outputs.size(), 2u) << result.out;
    for (const auto& output : outputs) {
        EXPECT_EQ(RunCli({"check", output}).code, 0) << output;
        EXPECT_EQ(RunTool("pffinfo " + Quoted(output)).exitCode, 0) << output;
        items += Only(PypffLines(output), "ITEM").size();
    }
    EXPECT_EQ(items, 162u);
}

}  // namespace
