// The split runs end to end on real samples, judged by libpff and readpst: each mode's outputs
// hold exactly the items the source's selection calls for (worked out from what libpff reads in
// the source), in the source's folders, under the mode's file and display names.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "support/faulty_session.h"
#include "support/file_size_limit.h"
#include "runs/folder_walk.h"
#include "runs/item_copy.h"
#include "runs/item_filters.h"
#include "runs/local_time.h"
#include "runs/output_naming.h"
#include "runs/split_run.h"
#include "split_fixture.h"

namespace {

using namespace runs_test;
using test_support::FaultPlan;
using test_support::FaultySession;
using test_support::Plan;
namespace fs = std::filesystem;

// Also the default source of Request, so a test names a source only when it needs a different one.
const std::string kAspose = SamplePath("aspose-source.pst");
// A fixed start time makes the output folder's name predictable, since that name is built from it.
constexpr std::time_t kStarted = 1772546709;  // 2026-03-03 14:05:09 UTC

// Fills in only what the modes have in common. Date ranges, sender addresses and output options
// keep their defaults until a test sets them on the returned request.
runs::SplitRequest Request(runs::SplitMode mode, const std::string& destination,
                           std::vector<std::string> folders, const std::string& source = kAspose) {
    runs::SplitRequest request;
    request.mode = mode;
    request.sourcePath = source;
    request.selectedFolders = std::move(folders);
    request.destination = destination;
    return request;
}

runs::SessionFactory Engine() {
    return [] { return store::CreateSession(); };
}

// The plan is handed to each session the factory creates, so its call count runs across them:
// OpenPstFile call 1 is the source's and call 2 the first output's. A plan is used up by its run,
// so each run needs a new one.
runs::SessionFactory Faulty(const Plan& plan) {
    return [plan] { return std::make_unique<FaultySession>(plan); };
}

// Returns the page by value, which suits runs that are never stopped. A keepRunning that looks at
// its own page needs SplitOn instead, where the page stays in place.
RecordingPage Split(const runs::SplitRequest& request, const runs::SessionFactory& sessions = Engine()) {
    RecordingPage page;
    runs::RunSplit(page, request, sessions, kStarted);
    return page;
}

// With a page the test set up (to stop the run).
void SplitOn(RecordingPage& page, const runs::SplitRequest& request) {
    // The page is taken by reference because the tests' keepRunning lambdas capture that same
    // object and read its itemLines while the run fills them.
    runs::RunSplit(page, request, Engine(), kStarted);
}

// Opens a store with the engine itself and lists its folders as the walk words them: store name,
// folder, item count in brackets when there are items, and message class, as in
// "Inbox[8]\IPM.Note". An empty password is passed as none at all. A store that cannot be opened
// throws out of here, which the password test relies on.
std::vector<std::string> FolderEntriesOf(const std::string& path, const std::string& password = "") {
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt,
                         password.empty() ? std::nullopt : std::optional<std::string>(password), std::nullopt);
    auto entries = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).entries;
    session->CloseSession();
    return entries;
}

// The same walk, but returning the paths, which are the form SplitRequest::selectedFolders takes.
std::vector<std::string> FolderPathsOf(const std::string& path) {
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    auto paths = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).paths;
    session->CloseSession();
    return paths;
}

// The output folder of a run started at kStarted under `destination`, in UTC.
std::string OutputFolder(const std::string& destination, runs::SplitMode mode) {
    // Works out the name only; the run makes the folder. The result ends in a slash, so tests
    // append a file name directly. It matches the run's own name only while the time zone is the
    // one SetUp sets.
    return runs::OutputFolderPath(destination, runs::NamesOf(mode).folderPrefix, kStarted);
}

// libpff and readpst read `path` with exactly `expected`.
void ExpectOutputHolds(const std::string& path, const std::vector<LibpffItem>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the tools below from
    // being run on a missing file.
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(RunTool("pffinfo " + Quoted(path)).exitCode, 0) << path;
    // Compares whole items, not just their number. LibpffItems sorts its result, so expected must
    // be sorted too; filtering Source() with Where keeps that order.
    EXPECT_EQ(LibpffItems(path), expected) << path;
    EXPECT_TRUE(ReadpstAgrees(path, CountsByFolder(expected))) << path;
}

// Gives each test a scratch destination and a fixed time zone, and shares one libpff reading of
// the sample as the expected contents. Tests derive what an output should hold by filtering that
// reading, so the engine under test never supplies its own expected items.
class SplitRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // Output folder names carry local time, so without this the literal name in the first test
        // would depend on the machine. tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Reading the sample starts an external script, so it is done once for the suite. It runs here
    // and not in a static initializer because LibpffItems makes gtest checks.
    static void SetUpTestSuite() { s_source = new std::vector<LibpffItem>(LibpffItems(kAspose)); }
    static void TearDownTestSuite() { delete s_source; }
    static const std::vector<LibpffItem>& Source() { return *s_source; }
    // Folders are named as libpff's script writes them, below the top and without the store's
    // name: "\\Inbox" here is "\\Outlook\Inbox" in a request.
    static std::vector<LibpffItem> SourceIn(const std::vector<std::string>& folders) {
        return Where(Source(), [&](const LibpffItem& item) {
            return std::find(folders.begin(), folders.end(), item.folder()) != folders.end();
        });
    }

    // gtest builds a new fixture object for each test, so this is a new member each time. Within
    // one test, two runs into it meet the same folder name, because kStarted is the same.
    ScratchFolder m_scratch;
    inline static std::vector<LibpffItem>* s_source = nullptr;
};

// Selects the whole tree and expects one output. The 16 items are eight in Inbox, six in Sent
// Items and one each in Calendar and Contacts; folders that received nothing are gone, except
// Deleted Items.
TEST_F(SplitRuns, SingleOutputHoldsEverySelectedFolderPrunedOfTheEmptyOnes) {
    const auto folders = FolderPathsOf(kAspose);
    const auto page = Split(Request(runs::kSplitSinglePst, m_scratch.path(), folders));
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    const auto folder = OutputFolder(m_scratch.path(), runs::kSplitSinglePst);
    // Spelled out once in full, so that a change in OutputFolderPath shows even though the other
    // tests compute their expected names with it: 14:05:09 becomes 02-05-09-PM.
    EXPECT_EQ(folder, m_scratch.path() + "/SingleFldBased_Mar-03-2026(02-05-09-PM)/");
    EXPECT_EQ(page.report->outputFolder, folder);
    ASSERT_EQ(page.report->outputs, std::vector<std::string>{folder + "SingleFldSplit.pst"});
    EXPECT_FALSE(page.report->HasFailures());
    EXPECT_EQ(page.report->itemsCopied, 16u);
    ExpectOutputHolds(page.report->outputs[0], Source());
    // The store name in these entries is the output's display name, not the source's "Outlook".
    // Deleted Items has no bracketed count because it is empty.
    EXPECT_EQ(FolderEntriesOf(page.report->outputs[0]),
              (std::vector<std::string>{"\\\\TARNWELL_SINGLEFLDSPLIT\\Deleted Items\\IPM.Note",
                                        "\\\\TARNWELL_SINGLEFLDSPLIT\\Inbox[8]\\IPM.Note",
                                        "\\\\TARNWELL_SINGLEFLDSPLIT\\Sent Items[6]\\IPM.Note",
                                        "\\\\TARNWELL_SINGLEFLDSPLIT\\Calendar[1]\\IPM.Appointment",
                                        "\\\\TARNWELL_SINGLEFLDSPLIT\\Contacts[1]\\IPM.Contact"}));
    // Progress counts selected folders, including those that are empty and later pruned.
    EXPECT_EQ(page.folderCount, folders.size());
    EXPECT_EQ(page.folderLines.front(), "Please wait while \\\\Outlook\\Deleted Items is processing......");
    EXPECT_EQ(page.itemLines.size(), 16u);
    // rfind with position 0 tests for a prefix. The 8 is the number of items in the current
    // folder, not the 16 of the run; Inbox is the first selected folder that has items.
    EXPECT_EQ(page.itemLines.front().rfind("Saving email 1 from 8: ", 0), 0u) << page.itemLines.front();
}

// The number in a file name is the folder's place in the selection, from 0. An empty folder still
// uses up its number and still gets an output, so Sent Items stays number 2.
TEST_F(SplitRuns, SeparateOutputsOnePerSelectedFolderNumberedByPosition) {
    const std::vector<std::string> folders = {"\\\\Outlook\\Inbox", "\\\\Outlook\\Inbox\\SubInbox",
                                              "\\\\Outlook\\Sent Items"};
    const auto folder = OutputFolder(m_scratch.path(), runs::kSplitSeparatePsts);
    const auto page = Split(Request(runs::kSplitSeparatePsts, m_scratch.path(), folders));
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    EXPECT_EQ(page.report->outputs,
              (std::vector<std::string>{folder + "SeparateFldSplit0.pst", folder + "SeparateFldSplit1.pst",
                                        folder + "SeparateFldSplit2.pst"}));
    ExpectOutputHolds(folder + "SeparateFldSplit0.pst", SourceIn({"\\\\Inbox"}));
    ExpectOutputHolds(folder + "SeparateFldSplit1.pst", {});  // SubInbox is empty: pruned away
    ExpectOutputHolds(folder + "SeparateFldSplit2.pst", SourceIn({"\\\\Sent Items"}));
    // The display name carries the number as well, and the output holds none of the other selected
    // folders.
    EXPECT_EQ(FolderEntriesOf(folder + "SeparateFldSplit2.pst"),
              (std::vector<std::string>{"\\\\TARNWELL_SEPARATEFLDSPLIT2\\Deleted Items\\IPM.Note",
                                        "\\\\TARNWELL_SEPARATEFLDSPLIT2\\Sent Items[6]\\IPM.Note"}));
    // Every store keeps its Deleted Items; nothing else is left of an output that received nothing.
    EXPECT_EQ(FolderEntriesOf(folder + "SeparateFldSplit1.pst"),
              std::vector<std::string>{"\\\\TARNWELL_SEPARATEFLDSPLIT1\\Deleted Items\\IPM.Note"});
}

TEST_F(SplitRuns, DateRangesCopyTheItemsDatedInAnyRange) {
    // Two ranges around the delivery times of some items, worked out from libpff's view.
    std::vector<std::int64_t> dates;
    // Delivery times are FILETIMEs, 100-nanosecond steps since 1601, while DateRange holds Unix
    // seconds. Subtracting the FILETIME of 1970 and dividing by ten million converts them:
    // 116444736010000000 becomes 1. A "-" means the item has no delivery time and it is left out
    // here.
    for (const auto& item : Source())
        if (item.delivery() != "-") dates.push_back((std::stoll(item.delivery()) - 116444736000000000LL) / 10000000);
    std::sort(dates.begin(), dates.end());
    // The ranges below index up to dates[4]; six dates also leave at least one later entry in the
    // list.
    ASSERT_GE(dates.size(), 6u);
    // The first range runs from the earliest date to the second earliest, the other covers one
    // second from the fifth. Dates between them must be left out, which a run that merged the
    // ranges into one span would get wrong.
    const std::vector<runs::DateRange> ranges = {{dates[0], dates[1]}, {dates[4], dates[4] + 1}};
    // The expected rule, written independently of the run: the delivery time decides, the fallback
    // date only when there is none, and an item with neither is in no range. Both ends of a range
    // belong to it.
    const auto inRange = [&](const LibpffItem& item) {
        const auto& date = item.delivery() != "-" ? item.delivery() : item.fallback();
        if (date == "-") return false;
        const auto time = runs::TimeValueOfFileTime(std::stoll(date));
        return time && std::any_of(ranges.begin(), ranges.end(),
                                   [&](const runs::DateRange& r) { return r.start <= *time && *time <= r.end; });
    };
    auto request = Request(runs::kSplitByDate, m_scratch.path(),
                           {"\\\\Outlook\\Inbox", "\\\\Outlook\\Sent Items", "\\\\Outlook\\Calendar"});
    request.dateRanges = ranges;
    const auto page = Split(request);
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    const auto expected = Where(SourceIn({"\\\\Inbox", "\\\\Sent Items", "\\\\Calendar"}), inRange);
    // Guards the comparison itself: with few or no expected items, a run that copied too little
    // could still pass.
    ASSERT_GE(expected.size(), 3u);
    ASSERT_EQ(page.report->outputs.size(), 1u);
    EXPECT_EQ(page.report->outputs[0], OutputFolder(m_scratch.path(), runs::kSplitByDate) + "DateRangeBased.pst");
    ExpectOutputHolds(page.report->outputs[0], expected);
    EXPECT_EQ(page.itemLines.size(), expected.size());  // skipped items get no line
}

TEST_F(SplitRuns, SenderAddressesCopyTheItemsSentFromThem) {
    // Any address from the sample would do; the first item's is taken. The ASSERT_FALSE below
    // makes sure that it occurs in the two selected folders, so the test cannot pass on an empty
    // output.
    const std::string address = Source().front().address();
    auto request = Request(runs::kSplitBySender, m_scratch.path(), {"\\\\Outlook\\Inbox", "\\\\Outlook\\Sent Items"});
    // The address is listed twice to show that a repeated entry does not copy an item twice, and
    // one that matches nothing does no harm.
    request.senderAddresses = {address, address, "nobody@example.com"};
    const auto page = Split(request);
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    const auto expected = Where(SourceIn({"\\\\Inbox", "\\\\Sent Items"}),
                                [&](const LibpffItem& item) { return item.address() == address; });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(page.report->outputs[0],
              OutputFolder(m_scratch.path(), runs::kSplitBySender) + "SenderEmailIDBased.pst");
    ExpectOutputHolds(page.report->outputs[0], expected);
}

// Each run writes only into a folder it made itself: a second run in the same second, or a name
// someone planted (a link to elsewhere above all), moves it on to the next free folder name.
TEST_F(SplitRuns, EachRunMakesAFolderOfItsOwn) {
    const auto request = Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Calendar"});
    const auto folder = OutputFolder(m_scratch.path(), runs::kSplitSinglePst);
    // Drops the trailing slash, so that "-2" and "-3" extend the folder's own name instead of
    // naming something inside it.
    const std::string stem = folder.substr(0, folder.size() - 1);
    ScratchFolder elsewhere;
    // Planted before either run. The first run takes the plain name; the second finds that taken,
    // finds "-2" occupied by the link, and ends at "-3".
    fs::create_directory_symlink(elsewhere.path(), stem + "-2");
    // Declarators are initialized from left to right, so the first run is complete before the
    // second begins.
    const auto first = Split(request), second = Split(request);
    ASSERT_TRUE(first.report && second.report);
    EXPECT_EQ(first.report->outputs, std::vector<std::string>{folder + "SingleFldSplit.pst"});
    EXPECT_EQ(second.report->outputs, std::vector<std::string>{stem + "-3/SingleFldSplit.pst"});
    // Shows that the link was not followed: nothing was written into the folder it points to.
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_EQ(FolderEntriesOf(stem + "-3/SingleFldSplit.pst"),
              (std::vector<std::string>{"\\\\TARNWELL_SINGLEFLDSPLIT\\Deleted Items\\IPM.Note",
                                        "\\\\TARNWELL_SINGLEFLDSPLIT\\Calendar[1]\\IPM.Appointment"}));
}

TEST_F(SplitRuns, StopBetweenFoldersAndBetweenItemsKeepsWhatWasCopied) {
    const std::vector<std::string> folders = {"\\\\Outlook\\Inbox", "\\\\Outlook\\Sent Items"};
    // Stopped once the first folder's eight items are in: the second folder is never started.
    RecordingPage betweenFolders;
    // Answers false from the eighth item line on, which is the last item of Inbox. The run must
    // notice this before it announces the second folder.
    betweenFolders.keepRunning = [&] { return betweenFolders.itemLines.size() < 8; };
    SplitOn(betweenFolders, Request(runs::kSplitSinglePst, m_scratch.path(), folders));
    ASSERT_TRUE(betweenFolders.report);
    EXPECT_EQ(betweenFolders.folderLines.size(), 1u);
    ExpectOutputHolds(betweenFolders.report->outputs[0], SourceIn({"\\\\Inbox"}));

    // Stopped after the third item of the second folder of a separate split.
    ScratchFolder other;
    RecordingPage betweenItems;
    // Eleven is the eight items of Inbox plus three of Sent Items, so the stop falls inside the
    // second output.
    betweenItems.keepRunning = [&] { return betweenItems.itemLines.size() < 11; };
    SplitOn(betweenItems, Request(runs::kSplitSeparatePsts, other.path(), folders));
    ASSERT_TRUE(betweenItems.report);
    // The output that was open at the stop is still closed and listed, with the items it had by
    // then.
    ASSERT_EQ(betweenItems.report->outputs.size(), 2u);
    EXPECT_EQ(LibpffItems(betweenItems.report->outputs[1]).size(), 3u);
    EXPECT_EQ(RunTool("pffinfo " + Quoted(betweenItems.report->outputs[1])).exitCode, 0);
}

// The run is told to stop from its first question on. That is a normal end, with a report and a
// listed output, not an early stop; the output must still be a readable store.
TEST_F(SplitRuns, StopDuringTheMirrorCopiesNothingAndPrunesEverything) {
    RecordingPage page;
    page.keepRunning = [] { return false; };
    SplitOn(page, Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Inbox"}));
    ASSERT_TRUE(page.report);
    ASSERT_EQ(page.report->outputs.size(), 1u);
    EXPECT_EQ(FolderEntriesOf(page.report->outputs[0]),
              std::vector<std::string>{"\\\\TARNWELL_SINGLEFLDSPLIT\\Deleted Items\\IPM.Note"});
    EXPECT_EQ(RunTool("pffinfo " + Quoted(page.report->outputs[0])).exitCode, 0);
}

TEST_F(SplitRuns, AnItemThatCannotBeCopiedIsCountedAndTheRestCopied) {
    // Three different steps of copying an item are made to fail in turn. Each is expected to be
    // called once per item, so the third call belongs to item 3 and seven of Inbox's eight items
    // arrive.
    for (const char* operation : {"SaveItem", "CopyItemTo", "NewItem"}) {
        // A folder of its own for each operation, so that the runs do not meet in one destination.
        ScratchFolder scratch;
        const auto plan = std::make_shared<FaultPlan>(FaultPlan{operation, 3});
        const auto page = Split(Request(runs::kSplitSinglePst, scratch.path(), {"\\\\Outlook\\Inbox"}), Faulty(plan));
        ASSERT_TRUE(page.report) << operation;
        EXPECT_EQ(page.report->itemsNotCopied.count, 1u) << operation;
        ASSERT_EQ(page.report->itemsNotCopied.lines.size(), 1u);
        EXPECT_NE(page.report->itemsNotCopied.lines[0].find("\\\\Outlook\\Inbox: item 3"), std::string::npos)
            << page.report->itemsNotCopied.lines[0];
        EXPECT_EQ(page.report->itemsCopied, 7u) << operation;
        EXPECT_EQ(LibpffItems(page.report->outputs[0]).size(), 7u) << operation;
    }
}

// An error that every item would meet (the source's name map is damaged) stops the run at the
// first item, with the engine's words, instead of failing each item alike.
TEST_F(SplitRuns, AnErrorOfEveryItemStopsTheRun) {
    // The error code makes the difference: the same operation failing with the plan's default code
    // costs one item in the test above, while kStoreUnreadable ends the run through StoppedEarly
    // and leaves no report.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"CopyItemTo", 1, store::kStoreUnreadable});
    const auto page = Split(Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Inbox"}), Faulty(plan));
    ASSERT_TRUE(page.earlyStop);
    EXPECT_NE(page.earlyStop->find("Injected failure of CopyItemTo."), std::string::npos) << *page.earlyStop;
    EXPECT_FALSE(page.report);
}

TEST_F(SplitRuns, AnItemThatCannotBeReadSkipsOnlyItself) {
    // The source's items are taken by position: the fourth fails, the rest of the folder follows.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"ItemAt", 4});
    // Unlike the faults above, this one strikes while reading the source. It is counted in the
    // same way: eight items less one gives seven.
    const auto page = Split(Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Inbox"}), Faulty(plan));
    ASSERT_TRUE(page.report);
    EXPECT_EQ(page.report->itemsNotCopied.count, 1u);
    EXPECT_EQ(page.report->itemsCopied, 7u);
}

// Takes the ways to fail in the order a run meets them: making the output folder, opening the
// source, creating the output. Each must end in a message on the page that names the step.
TEST_F(SplitRuns, RunsThatCannotStartSayWhy) {
    // The destination is a file: no output folder can be made under it.
    const std::string file = m_scratch.path() + "/a-file";
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the run looks at it. The same file serves below as a source that is no PST.
    std::ofstream(file) << "x";
    auto page = Split(Request(runs::kSplitSinglePst, file, {"\\\\Outlook\\Inbox"}));
    ASSERT_TRUE(page.earlyStop);
    EXPECT_NE(page.earlyStop->find("could not be created"), std::string::npos) << *page.earlyStop;
    EXPECT_FALSE(page.report);

    // The source is not a PST file.
    page = Split(Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Inbox"}, file));
    ASSERT_TRUE(page.earlyStop);
    EXPECT_NE(page.earlyStop->find("could not be opened"), std::string::npos) << *page.earlyStop;

    // The output cannot be created.
    ScratchFolder other;
    // Call 2 is the single output. With no other output to go on with, this ends the run early,
    // whereas a separate split reports the failure and continues.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"OpenPstFile", 2});
    page = Split(Request(runs::kSplitSinglePst, other.path(), {"\\\\Outlook\\Inbox"}), Faulty(plan));
    ASSERT_TRUE(page.earlyStop);
    EXPECT_NE(page.earlyStop->find("SingleFldSplit.pst could not be created"), std::string::npos) << *page.earlyStop;
}

// The failed output keeps its number, so Inbox is still written as number 2, and the report's line
// starts with the path that could not be created.
TEST_F(SplitRuns, ASeparateOutputThatCannotBeCreatedIsReportedNotListed) {
    // The source opens first (call 1); the second folder's output is call 3.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"OpenPstFile", 3});
    const std::vector<std::string> folders = {"\\\\Outlook\\Calendar", "\\\\Outlook\\Contacts", "\\\\Outlook\\Inbox"};
    const auto page = Split(Request(runs::kSplitSeparatePsts, m_scratch.path(), folders), Faulty(plan));
    ASSERT_TRUE(page.report);
    const auto folder = OutputFolder(m_scratch.path(), runs::kSplitSeparatePsts);
    EXPECT_EQ(page.report->outputs,
              (std::vector<std::string>{folder + "SeparateFldSplit0.pst", folder + "SeparateFldSplit2.pst"}));
    EXPECT_EQ(page.report->outputsNotCreated.count, 1u);
    EXPECT_EQ(page.report->outputsNotCreated.lines[0].rfind(folder + "SeparateFldSplit1.pst: ", 0), 0u);
}

TEST_F(SplitRuns, AnOutputThatDoesNotCloseSoundIsNotListed) {
    // Calls: the source's close comes last; the output's close is the first.
    const auto plan = std::make_shared<FaultPlan>(FaultPlan{"CloseSession", 1});
    // The items were written, but a store whose close failed cannot be offered as finished, so it
    // moves from outputs to outputsNotCreated. The run still ends with a report.
    const auto page = Split(Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Calendar"}), Faulty(plan));
    ASSERT_TRUE(page.report);
    EXPECT_TRUE(page.report->outputs.empty());
    EXPECT_EQ(page.report->outputsNotCreated.count, 1u);
}

// A disk that fills up (a file size limit stands in for it): the run halts at the first write
// that fails, says why once, keeps the outputs it finished, lists none that is not sound and
// leaves no half-written file under an output's name.
TEST_F(SplitRuns, AFullDiskHaltsTheRunAndKeepsWhatWasFinished) {
    // 409600 bytes leaves room for Calendar's output but not for Sent Items: an empty PST file
    // takes 271360 bytes and that folder has an item of more than 250 KB. The optional allows the
    // limit to be lifted before the test ends.
    std::optional<test_support::FileSizeLimit> limit(400 << 10);
    const auto page = Split(Request(runs::kSplitSeparatePsts, m_scratch.path(),
                                    {"\\\\Outlook\\Calendar", "\\\\Outlook\\Sent Items", "\\\\Outlook\\Contacts"}));
    // Lifted before the checks, so that the limit acts on the run alone.
    limit.reset();
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    const auto folder = OutputFolder(m_scratch.path(), runs::kSplitSeparatePsts);
    EXPECT_EQ(page.report->outputs, std::vector<std::string>{folder + "SeparateFldSplit0.pst"});
    // Sets a full disk apart from an item that merely failed: the run gives up instead of trying
    // Contacts, which comes after the failure and must not be listed.
    ASSERT_TRUE(page.report->halted);
    EXPECT_NE(page.report->halted->find("File too large"), std::string::npos) << *page.report->halted;
    EXPECT_LE(page.report->itemsNotCopied.lines.size(), 2u);  // the item that failed, and the output's
    // Looks at the folder itself, not the report, so leftovers under temporary names would be
    // found too.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "SeparateFldSplit0.pst") << "left behind: " << entry.path();
    for (const auto& path : page.report->outputs) EXPECT_EQ(RunTool("pffinfo " + Quoted(path)).exitCode, 0);
}

TEST_F(SplitRuns, PasswordAndEncryptionOfTheOutputs) {
    // Each case gives the options and the header byte they must produce. The last one asks for no
    // encryption but sets a password, and must come out with the same byte as compressible
    // encryption; its non-ASCII letters also show that such a password opens the file again.
    const struct {
        std::string password;
        int encryption;
        std::uint8_t headerCryptMethod;
    } cases[] = {{"", store::kEncryptNone, 0}, {"", store::kEncryptCompressible, 1}, {"", store::kEncryptBest, 2},
                 {"Grüße-Passwort", store::kEncryptNone, 1}};
    for (const auto& c : cases) {
        ScratchFolder scratch;
        auto request = Request(runs::kSplitSinglePst, scratch.path(), {"\\\\Outlook\\Calendar"});
        request.output.password = c.password;
        request.output.encryptionCode = c.encryption;
        const auto page = Split(request);
        ASSERT_TRUE(page.report);
        const auto& path = page.report->outputs.at(0);
        std::ifstream file(path, std::ios::binary);
        file.seekg(513);  // bCryptMethod of a Unicode header
        EXPECT_EQ(file.get(), c.headerCryptMethod) << c.password << " " << c.encryption;
        EXPECT_EQ(FolderEntriesOf(path, c.password).size(), 2u);  // Deleted Items and Calendar
        if (!c.password.empty()) {
            // Opening without the password must fail; otherwise the password would have been
            // accepted but not applied.
            EXPECT_ANY_THROW(FolderEntriesOf(path));
        }
    }
}

// Only the format differs from the default. The readers must find the same Inbox items as in the
// source, so nothing may be lost on the way to the older format.
TEST_F(SplitRuns, AnsiOutputs) {
    auto request = Request(runs::kSplitSinglePst, m_scratch.path(), {"\\\\Outlook\\Inbox"});
    request.output.formatCode = store::kCreateAnsi;
    const auto page = Split(request);
    ASSERT_TRUE(page.report);
    ExpectOutputHolds(page.report->outputs.at(0), SourceIn({"\\\\Inbox"}));
}

// The mapping is exact and case-sensitive: a longer class, a lower-case one or an empty one gives
// no folder class rather than a near match. The second half mirrors the sample's tree into a new
// store and checks the class each folder ends up with.
TEST(MirrorFolderTree, FolderClassesFromTheDefaultMessageClass) {
    EXPECT_EQ(runs::FolderClassFor("IPM.Journal"), "IPF.Journal");
    EXPECT_EQ(runs::FolderClassFor("IPM.StickyNote"), "IPF.StickyNote");
    EXPECT_EQ(runs::FolderClassFor("IPM.Note.OutlookHomepage"), std::nullopt);
    EXPECT_EQ(runs::FolderClassFor("ipm.note"), std::nullopt);
    EXPECT_EQ(runs::FolderClassFor(""), std::nullopt);

    ScratchFolder scratch;
    auto source = store::CreateSession(), output = store::CreateSession();
    source->OpenPstFile(kAspose, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    output->OpenPstFile(scratch.path() + "/mirror.pst", store::kCreateUnicode, "Mirror", std::nullopt, std::nullopt);
    RecordingPage page;
    const auto top = output->StoreList()->MainStore()->TopFolder();
    // The tree is read once from the source and then serves both mirror calls.
    const auto tree = runs::ReadSourceTree(*source->StoreList()->MainStore()->TopFolder());
    runs::MirrorFolderTree(page, tree, *top);
    // Were folders created anew on the second call, the list below would show names twice or the
    // call would fail.
    runs::MirrorFolderTree(page, tree, *top);  // the folders made before are taken again
    // Read while the output is still open, as the walk goes through its folders. The entries are
    // plain strings and can be compared after both sessions are closed.
    const auto entries = runs::WalkFolders(*top).entries;
    output->CloseSession();
    source->CloseSession();
    // Mirroring alone does not prune, so empty folders such as Outbox and Drafts appear here, and
    // none has a count because no item was copied.
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "\\\\Mirror\\Deleted Items\\IPM.Note", "\\\\Mirror\\Inbox\\IPM.Note",
                           "\\\\Mirror\\Inbox\\SubInbox\\IPM.Note", "\\\\Mirror\\Outbox\\IPM.Note",
                           "\\\\Mirror\\Sent Items\\IPM.Note", "\\\\Mirror\\Calendar\\IPM.Appointment",
                           "\\\\Mirror\\Contacts\\IPM.Contact", "\\\\Mirror\\Journal\\IPM.Journal",
                           "\\\\Mirror\\Notes\\IPM.StickyNote", "\\\\Mirror\\Tasks\\IPM.Task",
                           "\\\\Mirror\\Drafts\\IPM.Note", "\\\\Mirror\\RSS Feeds\\IPM.Note",
                           "\\\\Mirror\\Junk E-mail\\IPM.Note"}));
}

}  // namespace
