// One file per calendar year or month, judged by libpff and readpst, and the dry run of every rule
// against the run it foretells. The source is three samples merged into one store: items of 2011,
// 2014 and 2016 (some of them in one folder) and 18 without any date.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "runs/calendar_outputs.h"
#include "runs/folder_walk.h"
#include "runs/item_filters.h"
#include "runs/local_time.h"
#include "runs/merge_run.h"
#include "runs/run_plan.h"
#include "runs/split_run.h"
#include "split_fixture.h"

namespace {

using namespace runs_test;
namespace fs = std::filesystem;

constexpr std::time_t kStarted = 1772546709;
constexpr store::FileTime kFileTimeOf1970 = 116444736000000000;

runs::SessionFactory Engine() {
    return [] { return store::CreateSession(); };
}

void SetTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

store::FileTime FileTimeOf(std::int64_t timeValue) { return kFileTimeOf1970 + timeValue * 10'000'000; }

// The output of a date in the local time of a zone, for both rules; a date the date-range rule
// cannot place (none, before 1970, after 3000) is undated.
TEST(CalendarOutputOf, TheLocalYearOrMonth) {
    const struct {
        const char* zone;
        std::optional<store::FileTime> date;
        const char* year;
        const char* month;
    } cases[] = {
        {"UTC0", FileTimeOf(0), "1970", "1970-01"},
        {"UTC0", FileTimeOf(1009841400), "2001", "2001-12"},    // 2001-12-31 23:30 UTC
        {"EET-2", FileTimeOf(1009841400), "2002", "2002-01"},   // 2002-01-01 01:30 two hours east
        {"UTC0", FileTimeOf(runs::kLastTimeValue), "3000", "3000-12"},
        {"UTC0", std::nullopt, "Undated", "Undated"},
        {"UTC0", 0, "Undated", "Undated"},  // 1601
        {"UTC0", FileTimeOf(runs::kLastTimeValue + 1), "Undated", "Undated"},
    };
    for (const auto& c : cases) {
        SetTimeZone(c.zone);
        EXPECT_EQ(runs::CalendarOutputOf(c.date, runs::kSplitByYear), c.year);
        EXPECT_EQ(runs::CalendarOutputOf(c.date, runs::kSplitByMonth), c.month);
    }
}

class CalendarSplit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetTimeZone("UTC0");
        s_scratch = new ScratchFolder;
        runs::MergeRequest merge;
        merge.outputPath = s_scratch->file("dated.pst");
        for (const char* sample : {"aspose-source.pst", "javalibpst-dist-list.pst", "aspose-PersonalStorageFile.pst"})
            merge.sources.push_back({SamplePath(sample), ""});
        RecordingPage page;
        runs::RunMerge(page, merge, Engine());
        ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
        s_items = new std::vector<LibpffItem>(LibpffItems(Source()));
    }
    static void TearDownTestSuite() {
        delete s_items;
        delete s_scratch;
    }
    void SetUp() override { SetTimeZone("UTC0"); }

    static std::string Source() { return s_scratch->file("dated.pst"); }
    static const std::vector<LibpffItem>& Items() { return *s_items; }

    // The output an item belongs in, worked out from libpff's view in UTC.
    static std::string OutputOf(const LibpffItem& item, runs::SplitMode mode) {
        const std::string& date = item.delivery() != "-" ? item.delivery() : item.fallback();
        if (date == "-") return "Undated";
        const std::time_t seconds = static_cast<std::time_t>(std::stoll(date) / 10'000'000 - 11644473600LL);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char name[16];
        std::strftime(name, sizeof name, mode == runs::kSplitByMonth ? "%Y-%m" : "%Y", &utc);
        return name;
    }

    runs::SplitRequest Request(runs::SplitMode mode) const {
        runs::SplitRequest request;
        request.mode = mode;
        request.sourcePath = Source();
        request.destination = m_dest.path();
        auto session = store::CreateSession();
        session->OpenPstFile(Source(), store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
        request.selectedFolders = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).paths;
        session->CloseSession();
        return request;
    }

    ScratchFolder m_dest;
    inline static ScratchFolder* s_scratch = nullptr;
    inline static std::vector<LibpffItem>* s_items = nullptr;
};

TEST_F(CalendarSplit, EveryItemOnceInTheFileOfItsYearOrMonth) {
    for (const auto mode : {runs::kSplitByYear, runs::kSplitByMonth}) {
        ScratchFolder dest;
        auto request = Request(mode);
        request.destination = dest.path();
        RecordingPage page;
        runs::RunSplit(page, request, Engine(), kStarted);
        ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
        EXPECT_FALSE(page.report->HasFailures());
        const std::string folder = runs::OutputFolderPath(dest.path(), runs::NamesOf(mode).folderPrefix, kStarted);
        EXPECT_EQ(page.report->outputFolder, folder);

        std::map<std::string, std::vector<LibpffItem>> expected;
        for (const auto& item : Items()) expected[OutputOf(item, mode)].push_back(item);
        ASSERT_EQ(expected.size(), 4u);  // 2011, 2014, 2016 and the undated
        std::vector<std::string> names;
        for (const auto& [name, items] : expected) names.push_back(folder + name + ".pst");
        EXPECT_EQ(page.report->outputs, names);
        for (const auto& [name, items] : expected) {
            SCOPED_TRACE(name);
            EXPECT_EQ(LibpffItems(folder + name + ".pst"), items);
        }
        EXPECT_TRUE(ReadpstExportsAlike(page.report->outputs, {Source()}));
        EXPECT_EQ(page.report->itemsCopied, Items().size());
        EXPECT_EQ(page.report->notes, std::vector<std::string>{"18 items have no date between 1970 and 3000: "
                                                               "they go to Undated.pst."});
    }
}

// The way back: the years merged again hold the source's items.
TEST_F(CalendarSplit, TheYearsMergedAgainHoldTheSourcesItems) {
    RecordingPage split;
    runs::RunSplit(split, Request(runs::kSplitByYear), Engine(), kStarted);
    ASSERT_TRUE(split.report) << split.earlyStop.value_or("");
    runs::MergeRequest merge;
    merge.outputPath = m_dest.file("again.pst");
    for (const auto& output : split.report->outputs) merge.sources.push_back({output, ""});
    RecordingPage merged;
    runs::RunMerge(merged, merge, Engine());
    ASSERT_TRUE(merged.report) << merged.earlyStop.value_or("");
    EXPECT_EQ(LibpffItems(merge.outputPath), Items());
}

// What a dry run foretells is what the run then writes: the same files with the same numbers of
// items, and the same summary. The dry run itself writes nothing, not even the output folder.
// The size rule's files are estimates from stored sizes: only its totals are held to the run.
TEST_F(CalendarSplit, TheDryRunForetellsTheRun) {
    for (const auto mode : {runs::kSplitSinglePst, runs::kSplitSeparatePsts, runs::kSplitByDate, runs::kSplitBySender,
                            runs::kSplitByYear, runs::kSplitByMonth, runs::kSplitBySize}) {
        SCOPED_TRACE(mode);
        ScratchFolder dest;
        auto request = Request(mode);
        request.destination = dest.path();
        request.dateRanges = {{*runs::TimeValueFromLocal({2011, 1, 1, 0, 0, 0}), *runs::TimeValueFromLocal({2015, 1, 1, 0, 0, 0})}};
        request.senderAddresses = {Items().front().address()};
        request.outputSizeLimit = 400 << 10;

        RecordingPage planning;
        const runs::RunPlan plan = runs::PlanSplit(planning, request, Engine(), kStarted);
        EXPECT_TRUE(plan.finished);
        EXPECT_TRUE(fs::is_empty(dest.path()));
        RecordingPage page;
        runs::RunSplit(page, request, Engine(), kStarted);
        ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
        const runs::RunReport& run = *page.report;

        EXPECT_EQ(plan.outputFolder, run.outputFolder);
        EXPECT_EQ(plan.report.itemsSelected, run.itemsSelected);
        EXPECT_EQ(plan.report.itemsCopied, run.itemsCopied);
        EXPECT_EQ(plan.report.itemsLeftOut, run.itemsLeftOut);
        EXPECT_EQ(plan.estimated, mode == runs::kSplitBySize);
        if (plan.estimated) continue;
        EXPECT_EQ(plan.report.notes, run.notes);
        std::vector<std::pair<std::string, std::uint64_t>> foretold, written;
        for (const auto& output : plan.outputs) foretold.emplace_back(output.FileName(), output.items);
        for (const auto& output : run.outputs) {
            auto session = store::CreateSession();
            session->OpenPstFile(output, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
            written.emplace_back(fs::path(output).filename().string(),
                                 runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).totalItems);
            session->CloseSession();
        }
        EXPECT_EQ(foretold, written);
    }
}

}  // namespace
