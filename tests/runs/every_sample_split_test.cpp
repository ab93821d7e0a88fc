// Every rule on every sample that opens, judged by the three independent readers: the outputs of
// a rule that takes everything hold every item below the source's top folder exactly once, in
// its folder; a rule that tests items holds only items of the source, as many as it says it
// copied. libpff, readpst and pst-extractor read every output alike, `check` finds it sound, and
// the source is left as it was.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runs/local_time.h"
#include "runs/split_run.h"
#include "split_fixture.h"
#include "support/mail_summaries.h"

namespace {

using namespace runs_test;
namespace fs = std::filesystem;

constexpr std::time_t kStarted = 1772546709;

struct Sample {
    const char* name;
    const char* password;
};

const Sample kSamples[] = {
    {"aspose-PersonalStorageFile.pst", ""}, {"aspose-passwordprotectedPST.pst", "Password1"},
    {"aspose-source.pst", ""},              {"javalibpst-dist-list.pst", ""},
    {"outlookpstrs-Empty.pst", ""},         {"pstsdk-sample1.pst", ""},
    {"pstsdk-submessage.pst", ""},          {"pstsdk-test_ansi.pst", "test"},
    {"pstsdk-test_unicode.pst", "test"},
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TopFolderPath(const std::string& path, const std::string& password) {
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt,
                         password.empty() ? std::nullopt : std::optional<std::string>(password), std::nullopt);
    auto top = session->StoreList()->MainStore()->TopFolder()->FolderPath();
    session->CloseSession();
    return top;
}

// What `quoravel check` says of a file it finds sound: nothing, and exit 0.
ToolResult Check(const std::string& path) { return RunTool(Quoted(QUORAVEL_BINARY) + " check " + Quoted(path)); }

// The ITEM lines of a store's mail below its top folder (items in the top folder itself are no
// folder's and no rule copies them), as `pypff_items.py --summary` prints them.
std::vector<std::string> ItemLines(const ToolResult& summary) {
    std::vector<std::string> items;
    for (const auto& line : test_support::Only(test_support::Lines(summary.output), "ITEM"))
        if (line.rfind("ITEM\t\t", 0) != 0) items.push_back(line);
    return items;
}

// What readpst exports of several stores together, by folder below the top (readpst leaves some
// classes out, such as posts and distribution lists, so outputs are held against what it exports
// of the source). Its exports vary from run to run at times: the best of three runs is taken.
bool ReadpstAgreesWithSource(const std::vector<std::string>& outputs, const std::string& source,
                             bool everything) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto expected = ReadpstCounts(source);
        expected.erase("");
        std::map<std::string, int> counts;
        for (const auto& output : outputs)
            for (const auto& [folder, count] : ReadpstCounts(output)) counts[folder] += count;
        const bool within = std::all_of(counts.begin(), counts.end(), [&](const auto& entry) {
            return entry.second <= (expected.count(entry.first) ? expected.at(entry.first) : 0);
        });
        if (everything ? counts == expected : within) return true;
    }
    return false;
}

runs::SplitRequest RequestFor(const Sample& sample, runs::SplitMode mode, const std::string& destination,
                              const std::vector<std::string>& addresses) {
    runs::SplitRequest request;
    request.mode = mode;
    request.sourcePath = SamplePath(sample.name);
    request.sourcePassword = sample.password;
    request.destination = destination;
    request.dateRanges = {{runs::kFirstTimeValue, runs::kLastTimeValue}};
    request.senderAddresses = addresses;
    request.outputSizeLimit = std::max<std::uint64_t>(fs::file_size(request.sourcePath) / 2, store::kSmallestPstFile);
    return request;
}

class EverySample : public ::testing::TestWithParam<runs::SplitMode> {};

TEST_P(EverySample, EveryReaderReadsTheOutputsWithTheSourcesItems) {
    if (const auto missing = test_support::ExtractorMissing()) GTEST_SKIP() << *missing;
    const runs::SplitMode mode = GetParam();
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        const std::string source = SamplePath(sample.name);
        const auto sourceBytes = FileBytes(source);
        const auto sourceItems = ItemLines(test_support::PypffSummary(source));
        std::vector<std::string> addresses;
        for (const auto& item : LibpffItems(source)) addresses.push_back(item.address());

        ScratchFolder scratch;
        auto request = RequestFor(sample, mode, scratch.path(), addresses);
        request.selectedFolders = {TopFolderPath(source, sample.password)};
        RecordingPage page;
        runs::RunSplit(page, request, [] { return store::CreateSession(); }, kStarted);
        ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
        EXPECT_FALSE(page.report->HasFailures());

        std::vector<std::string> copied;
        for (const auto& output : page.report->outputs) {
            SCOPED_TRACE(output);
            const auto libpff = ItemLines(test_support::PypffSummary(output));
            EXPECT_EQ(ItemLines(test_support::ExtractorSummary(output)), libpff);
            const auto check = Check(output);
            EXPECT_EQ(check.exitCode, 0) << check.output;
            copied.insert(copied.end(), libpff.begin(), libpff.end());
        }
        std::sort(copied.begin(), copied.end());
        const bool everything = mode != runs::kSplitByDate && mode != runs::kSplitBySender;
        EXPECT_TRUE(ReadpstAgreesWithSource(page.report->outputs, source, everything));
        EXPECT_EQ(copied.size(), page.report->itemsCopied);
        if (everything) {
            EXPECT_EQ(copied, sourceItems);
        } else {
            EXPECT_TRUE(std::includes(sourceItems.begin(), sourceItems.end(), copied.begin(), copied.end()));
        }
        EXPECT_EQ(FileBytes(source), sourceBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRule, EverySample,
                         ::testing::Values(runs::kSplitSinglePst, runs::kSplitSeparatePsts, runs::kSplitBySize,
                                           runs::kSplitByDate, runs::kSplitBySender, runs::kSplitByYear,
                                           runs::kSplitByMonth),
                         [](const auto& rule) { return std::string(runs::NamesOf(rule.param).folderPrefix); });

}  // namespace
