// The size split: the entry's checks and the limit, then outputs filled one after the other,
// judged by libpff and by the files' sizes: together they hold every selected item once, and each
// output file keeps to the limit but for an item larger than the limit alone, which has one of
// its own and a note saying so.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>

#include "pst/check/file_check.h"
#include "support/faulty_session.h"
#include "runs/size_limit.h"
#include "runs/split_run.h"
#include "split_fixture.h"

namespace {

using namespace runs_test;
using test_support::FaultPlan;
using test_support::FaultySession;
using test_support::Plan;

const std::string kAspose = SamplePath("aspose-source.pst");
const std::string kSmallerThanAnEmptyFile =
    "Please enter size greater than or equal to 271360 bytes, the size of an empty PST file.";

TEST(SizeEntry, ChecksInOrderWithTheirMessages) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::string big = "10737418240";  // a 10 GiB source
    const struct {
        runs::SizeEntry entry;
        std::optional<std::string> refusal;
        std::uint64_t limit;
    } cases[] = {
        {{"", "MB", "", false, "", big}, "Please enter file size to split selected PST file.", 0},
        {{"5", "MB", "", false, "", big}, "Please select valid destination path to save new PST files.", 0},
        {{"5", "MB", dir + "/no-such-folder", false, "", big}, "Please select valid destination path to save new PST files.", 0},
        {{"5", "MB", dir, true, "", big}, "Please enter password for new PST files.", 0},
        {{"4", "MB", dir, false, "", big}, "Please enter size greater than or equal to 5 MB", 0},
        {{"5", "MB", dir, false, "", big}, std::nullopt, 5242880},
        {{"5", "MB", dir, true, "secret", big}, std::nullopt, 5242880},
        // No PST file is smaller than an empty one: a limit below it could never be kept.
        {{"0", "GB", dir, false, "", big}, kSmallerThanAnEmptyFile, 0},
        {{"271359", std::nullopt, dir, false, "", big}, kSmallerThanAnEmptyFile, 0},
        {{"271360", std::nullopt, dir, false, "", big}, std::nullopt, 271360},
        {{"10", "GB", dir, false, "", big}, std::nullopt, 10737418240ULL},
        {{"11", "GB", dir, false, "", big}, "Please select file size less than original PST file size.", 0},
        {{"1287168", std::nullopt, dir, false, "", "1287168"}, std::nullopt, 1287168},
        {{"1287169", std::nullopt, dir, false, "", "1287168"}, "Please select file size less than original PST file size.", 0},
        {{"5", "MB", dir, false, "", ""}, "Please select file size less than original PST file size.", 0},
        // Past 64 bits, before or after the unit: larger than any source.
        {{"99999999999999999999", "GB", dir, false, "", "18446744073709551615"},
         "Please select file size less than original PST file size.", 0},
        {{"17179869184", "GB", dir, false, "", "18446744073709551615"},
         "Please select file size less than original PST file size.", 0},
    };
    for (const auto& c : cases) {
        const auto check = runs::CheckSizeEntry(c.entry);
        EXPECT_EQ(check.refusal, c.refusal) << c.entry.sizeText << " " << c.entry.unit.value_or("-");
        if (!c.refusal) {
            EXPECT_EQ(check.limit, c.limit) << c.entry.sizeText;
        }
    }
}

class SizeSplit : public ::testing::Test {
protected:
    runs::SplitRequest Request(std::uint64_t limit, std::vector<std::string> folders) const {
        runs::SplitRequest request;
        request.mode = runs::kSplitBySize;
        request.sourcePath = kAspose;
        request.selectedFolders = std::move(folders);
        request.destination = m_scratch.path();
        request.outputSizeLimit = limit;
        return request;
    }

    RecordingPage Split(const runs::SplitRequest& request,
                        const runs::SessionFactory& sessions = [] { return store::CreateSession(); }) {
        RecordingPage page;
        runs::RunSplit(page, request, sessions, 1772546709);
        return page;
    }

    ScratchFolder m_scratch;
};

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Each output file keeps to the limit, but for an item that does not fit even in an empty output:
// that one has a file of its own and a note; the next item starts the next output. Together the
// outputs hold every selected item once, in its folder, and each reads in libpff and readpst and
// passes the engine's check. The sample's two "HTML body" items take more than 250 KB each.
TEST_F(SizeSplit, EachOutputFileKeepsToTheLimitButForAnItemLargerThanItAlone) {
    const std::vector<std::string> folders = {"\\\\Outlook\\Inbox", "\\\\Outlook\\Sent Items",
                                              "\\\\Outlook\\Calendar", "\\\\Outlook\\Contacts"};
    const struct {
        std::uint64_t limit;
        std::vector<std::string> notes;
        std::size_t mostOutputs;
    } cases[] = {
        {400000,
         {"\\\\Outlook\\Inbox: item 2 (HTML body) is larger than the size limit alone: it has a file of its own "
          "(SizeBasedSplit1.pst)",
          "\\\\Outlook\\Sent Items: item 5 (HTML body) is larger than the size limit alone: it has a file of its "
          "own (SizeBasedSplit3.pst)"},
         5},
        {600000, {}, 3},
    };
    const auto source = Where(LibpffItems(kAspose), [](const LibpffItem& item) { return item.folder() != "\\\\Freebusy Data"; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto page = Split(Request(c.limit, folders));
        ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
        EXPECT_FALSE(page.report->HasFailures());
        EXPECT_EQ(page.report->notes, c.notes);
        const auto& outputs = page.report->outputs;
        EXPECT_LE(outputs.size(), c.mostOutputs);
        std::vector<LibpffItem> together;
        for (const auto& path : outputs) {
            SCOPED_TRACE(path);
            const auto items = LibpffItems(path);
            const std::string named = std::string("(").append(FileNameOf(path)).append(")");
            const bool alone = std::any_of(c.notes.begin(), c.notes.end(), [&](const std::string& note) {
                return note.find(named) != std::string::npos;
            });
            if (alone) {
                EXPECT_EQ(items.size(), 1u);
            } else {
                EXPECT_LE(std::filesystem::file_size(path), c.limit);
            }
            EXPECT_EQ(RunTool("pffinfo " + Quoted(path)).exitCode, 0);
            EXPECT_TRUE(ReadpstAgrees(path, CountsByFolder(items)));
            EXPECT_TRUE(pst::check::checkFile(path).sound());
            together.insert(together.end(), items.begin(), items.end());
        }
        std::sort(together.begin(), together.end());
        EXPECT_EQ(together, source);
    }
}

// A limit that not even an output with the folder tree and no item keeps to stops the run before
// it writes anything.
TEST_F(SizeSplit, ALimitBelowAnOutputWithTheFolderTreeStopsTheRun) {
    const auto page = Split(Request(100000, {"\\\\Outlook\\Inbox"}));
    ASSERT_TRUE(page.earlyStop);
    EXPECT_EQ(page.earlyStop->rfind("The size limit of 100000 bytes is less than a new PST file with the source's "
                                    "folders takes (up to ", 0),
              0u)
        << *page.earlyStop;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_scratch.path()))
        EXPECT_NE(entry.path().extension(), ".pst") << entry.path();
}

TEST_F(SizeSplit, AnOutputThatReachesItsFormatsCeilingIsClosedAndTheItemGoesOn) {
    // The third save finds the output full: it is closed and the item is saved in the next one.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"SaveItem", 3, store::kWouldPassSizeLimit});
    auto request = Request(1287168, {"\\\\Outlook\\Inbox"});
    request.output.formatCode = store::kCreateAnsi;
    const auto page = Split(request, [plan] { return std::make_unique<FaultySession>(plan); });
    ASSERT_TRUE(page.report);
    EXPECT_FALSE(page.report->HasFailures());
    ASSERT_EQ(page.report->outputs.size(), 2u);
    EXPECT_EQ(LibpffItems(page.report->outputs[0]).size(), 2u);
    EXPECT_EQ(LibpffItems(page.report->outputs[1]).size(), 6u);
}

TEST_F(SizeSplit, AnOutputThatCannotBeCreatedStopsTheSplitAndIsReported) {
    // Call 1 opens the source, 2 the first output, 3 the second: the Inbox's second item does not
    // fit in the first beside its first.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"OpenPstFile", 3});
    const auto page = Split(Request(400000, {"\\\\Outlook\\Inbox"}), [plan] { return std::make_unique<FaultySession>(plan); });
    ASSERT_TRUE(page.report);
    EXPECT_EQ(page.report->outputs.size(), 1u);
    ASSERT_EQ(page.report->outputsNotCreated.count, 1u);
    EXPECT_NE(page.report->outputsNotCreated.lines[0].find("SizeBasedSplit1.pst"), std::string::npos);
    EXPECT_EQ(page.report->itemsCopied, 1u);
}

TEST_F(SizeSplit, StopMidFolderClosesTheOpenOutput) {
    RecordingPage page;
    page.keepRunning = [&] { return page.itemLines.size() < 3; };
    runs::RunSplit(page, Request(1287168, {"\\\\Outlook\\Inbox", "\\\\Outlook\\Sent Items"}),
                   [] { return store::CreateSession(); }, 1772546709);
    ASSERT_TRUE(page.report);
    ASSERT_EQ(page.report->outputs.size(), 1u);
    EXPECT_EQ(LibpffItems(page.report->outputs[0]).size(), 3u);
}

TEST_F(SizeSplit, EmptySelectedFoldersOpenNoOutput) {
    const auto page = Split(Request(400000, {"\\\\Outlook\\Outbox", "\\\\Outlook\\Inbox\\SubInbox"}));
    ASSERT_TRUE(page.report);
    EXPECT_TRUE(page.report->outputs.empty());
    EXPECT_FALSE(page.report->HasFailures());
}

}  // namespace
