// The size split: the entry's checks and the limit, then outputs filled one after the other,
// judged by libpff: together they hold every selected item once, and each passes the limit only
// by its last item.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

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
        {{"0", "GB", dir, false, "", big}, std::nullopt, 0},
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
        request.sizeLimit = limit;
        return request;
    }

    RecordingPage Split(const runs::SplitRequest& request,
                        const runs::SessionFactory& sessions = [] { return store::CreateSession(); }) {
        RecordingPage page;
        runs::RunSplit(page, request, sessions, 1772546709);
        return page;
    }

    // Each output's items, as libpff reads them, and their sizes as the source gives them, in
    // the order they were copied.
    static std::vector<std::vector<std::int64_t>> SizesByOutput(const std::vector<std::string>& outputs) {
        std::vector<std::vector<std::int64_t>> sizes;
        for (const auto& path : outputs) {
            auto session = store::CreateSession();
            session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
            std::vector<std::int64_t> output;
            for (const char* folder : {"Inbox", "Sent Items"}) {
                const auto top = session->StoreList()->MainStore()->TopFolder();
                const auto twin = top->SubFolders()->At(folder);
                if (!twin) continue;
                const auto items = twin->FolderItems();
                for (std::uint32_t i = 1; i <= items->Count(); ++i) output.push_back(items->At(i)->ItemSize());
            }
            session->CloseSession();
            sizes.push_back(output);
        }
        return sizes;
    }

    ScratchFolder m_scratch;
};

TEST_F(SizeSplit, OutputsTogetherHoldEverySelectedItemOnceAndPassTheLimitOnlyByTheirLastItem) {
    const std::vector<std::string> folders = {"\\\\Outlook\\Inbox", "\\\\Outlook\\Sent Items"};
    const std::uint64_t limit = 300000;
    const auto page = Split(Request(limit, folders));
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    EXPECT_FALSE(page.report->HasFailures());
    const auto& outputs = page.report->outputs;
    ASSERT_GE(outputs.size(), 2u);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        EXPECT_EQ(outputs[i], page.report->outputFolder + "SizeBasedSplit" + std::to_string(i) + ".pst");

    std::vector<LibpffItem> together;
    for (const auto& path : outputs) {
        EXPECT_EQ(RunTool("pffinfo " + Quoted(path)).exitCode, 0) << path;
        const auto items = LibpffItems(path);
        EXPECT_TRUE(ReadpstAgrees(path, CountsByFolder(items))) << path;
        together.insert(together.end(), items.begin(), items.end());
    }
    std::sort(together.begin(), together.end());
    const auto source = Where(LibpffItems(kAspose), [](const LibpffItem& item) {
        return item.folder() == "\\\\Inbox" || item.folder() == "\\\\Sent Items";
    });
    EXPECT_EQ(together, source);

    const auto sizes = SizesByOutput(outputs);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ASSERT_FALSE(sizes[i].empty());
        const auto all = std::accumulate(sizes[i].begin(), sizes[i].end(), std::int64_t{0});
        EXPECT_LE(static_cast<std::uint64_t>(all - sizes[i].back()), limit) << "output " << i;
        if (i + 1 < sizes.size()) {
            EXPECT_GT(static_cast<std::uint64_t>(all), limit) << "output " << i;
        }
    }
}

TEST_F(SizeSplit, ALimitOfZeroPutsEachItemInAnOutputAndAFolderGoesOnUnderTheSamePath) {
    const auto page = Split(Request(0, {"\\\\Outlook\\Calendar", "\\\\Outlook\\Inbox"}));
    ASSERT_TRUE(page.report);
    ASSERT_EQ(page.report->outputs.size(), 9u);
    EXPECT_EQ(LibpffItems(page.report->outputs[0]).at(0).folder(), "\\\\Calendar");
    for (std::size_t i = 1; i < 9; ++i) {
        const auto items = LibpffItems(page.report->outputs[i]);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].folder(), "\\\\Inbox");
    }
    EXPECT_EQ(page.itemBars, std::vector<std::uint32_t>{16});  // one bar over the store's items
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
    // Call 1 opens the source, 2 the first output, 3 the second.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"OpenPstFile", 3});
    const auto page = Split(Request(0, {"\\\\Outlook\\Inbox"}), [plan] { return std::make_unique<FaultySession>(plan); });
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
    const auto page = Split(Request(0, {"\\\\Outlook\\Outbox", "\\\\Outlook\\Inbox\\SubInbox"}));
    ASSERT_TRUE(page.report);
    EXPECT_TRUE(page.report->outputs.empty());
    EXPECT_FALSE(page.report->HasFailures());
}

}  // namespace
