// Merging stores, judged by libpff and readpst: the merged store holds the union of its sources'
// items, folders of one path joined and like-named siblings of one source kept apart; with
// duplicates left out, a store merged with itself holds its items once. A merge that cannot
// finish leaves nothing at the output path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "runs/duplicate_items.h"
#include "runs/folder_walk.h"
#include "runs/merge_run.h"
#include "split_fixture.h"
#include "store/store_error.h"
#include "support/damaged_copy.h"
#include "support/file_size_limit.h"
#include "support/mail_summaries.h"

namespace {

using namespace runs_test;
namespace fs = std::filesystem;

const std::string kAspose = SamplePath("aspose-source.pst");
const std::string kDistList = SamplePath("javalibpst-dist-list.pst");

runs::SessionFactory Engine() {
    return [] { return store::CreateSession(); };
}

RecordingPage Merge(const runs::MergeRequest& request, RecordingPage page = {}) {
    runs::RunMerge(page, request, Engine());
    return page;
}

runs::MergeRequest Request(const std::string& output, const std::vector<std::string>& sources, bool dedupe = false) {
    runs::MergeRequest request;
    request.outputPath = output;
    for (const auto& source : sources) request.sources.push_back({source, ""});
    request.dedupe = dedupe;
    return request;
}

std::vector<LibpffItem> Joined(std::vector<LibpffItem> items, const std::vector<LibpffItem>& more) {
    items.insert(items.end(), more.begin(), more.end());
    std::sort(items.begin(), items.end());
    return items;
}

std::vector<std::string> FolderEntriesOf(const std::string& path) {
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    auto entries = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).entries;
    session->CloseSession();
    return entries;
}

// Each folder below the top as libpff reads it, with the classes of its items
// ("\\Contacts: IPM.Appointment IPM.Contact"), sorted. Unlike the folder paths of items and of
// readpst's export, it tells like-named siblings apart by what they hold.
std::vector<std::string> LibpffFolders(const std::string& path) {
    std::vector<std::pair<std::string, std::vector<std::string>>> folders;
    for (const auto& line : test_support::Lines(test_support::PypffSummary(path).output)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (fields.size() < 3) continue;
        if (fields[0] == "FOLDER") folders.push_back({fields[1], {}});
        if (fields[0] == "ITEM" && !folders.empty()) folders.back().second.push_back(fields[2]);  // listed after its folder
    }
    std::vector<std::string> described;
    for (auto& [folder, classes] : folders) {
        std::sort(classes.begin(), classes.end());
        described.push_back(folder + ":");
        for (const auto& itemClass : classes) described.back() += " " + itemClass;
    }
    std::sort(described.begin(), described.end());
    return described;
}

// libpff reads `path` with exactly `expected`, readpst with what it reads of `sources`, and our
// own check finds it sound.
void ExpectStoreHolds(const std::string& path, const std::vector<LibpffItem>& expected,
                      const std::vector<std::string>& sources) {
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(LibpffItems(path), expected);
    EXPECT_TRUE(ReadpstExportsAlike({path}, sources));
    const auto check = RunTool(Quoted(QUORAVEL_BINARY) + " check " + Quoted(path));
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST(MergeRun, TwoStoresGiveTheUnionOfTheirItemsInFoldersJoinedByPath) {
    ScratchFolder scratch;
    const auto output = scratch.file("merged.pst");
    const auto page = Merge(Request(output, {kAspose, kDistList}));
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    EXPECT_FALSE(page.report->HasFailures());
    EXPECT_EQ(page.report->outputs, std::vector<std::string>{output});
    EXPECT_EQ(page.report->itemsSelected, 19u);
    EXPECT_EQ(page.report->itemsCopied, 19u);
    ExpectStoreHolds(output, Joined(LibpffItems(kAspose), LibpffItems(kDistList)), {kAspose, kDistList});
    // Both stores have a Calendar and a Contacts: each is one folder, named as the first source
    // names the store.
    const auto entries = FolderEntriesOf(output);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "\\\\Outlook\\Calendar[2]\\IPM.Appointment"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "\\\\Outlook\\Contacts[3]\\IPM.Contact"), 1);
}

// An offline store's mail and a PST's in one file, judged by pst-extractor (libpff does not read
// the OST's mail): both readers read the merged file alike, and with every item pst-extractor
// reads in the sources (it reads fewer than there are in stores of 4 KiB pages).
TEST(MergeRun, AnOfflineStoreAndAPst) {
    if (const auto missing = test_support::ExtractorMissing()) GTEST_SKIP() << *missing;
    const auto itemLines = [](const test_support::ToolResult& summary) {
        return test_support::Only(test_support::Lines(summary.output), "ITEM");
    };
    const std::string ost = SamplePath("pstextractor-outlookcom-pdf.ost");
    ScratchFolder scratch;
    const auto output = scratch.file("merged.pst");
    const auto page = Merge(Request(output, {ost, kAspose}));
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    EXPECT_FALSE(page.report->HasFailures());
    EXPECT_EQ(page.report->itemsCopied, 162u + 16u);
    const auto merged = itemLines(test_support::ExtractorSummary(output));
    EXPECT_EQ(merged.size(), 162u + 16u);
    EXPECT_EQ(itemLines(test_support::PypffSummary(output)), merged);
    auto judged = itemLines(test_support::ExtractorSummary(ost));
    const auto fromPst = itemLines(test_support::ExtractorSummary(kAspose));
    judged.insert(judged.end(), fromPst.begin(), fromPst.end());
    std::sort(judged.begin(), judged.end());
    EXPECT_TRUE(std::includes(merged.begin(), merged.end(), judged.begin(), judged.end()));
}

// A store merged with itself: every item twice, or with duplicates left out, once, and the
// summary counts what was left out.
TEST(MergeRun, AStoreWithItselfHoldsItsItemsTwiceOrWithDedupeOnce) {
    const auto items = LibpffItems(kAspose);
    for (const bool dedupe : {false, true}) {
        SCOPED_TRACE(dedupe);
        ScratchFolder scratch;
        const auto page = Merge(Request(scratch.file("self.pst"), {kAspose, kAspose}, dedupe));
        ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
        EXPECT_FALSE(page.report->HasFailures());
        EXPECT_EQ(page.report->itemsCopied, dedupe ? 16u : 32u);
        const std::map<runs::LeftOut, std::uint64_t> leftOut =
            dedupe ? std::map<runs::LeftOut, std::uint64_t>{{runs::LeftOut::kDuplicate, 16}}
                   : std::map<runs::LeftOut, std::uint64_t>{};
        EXPECT_EQ(page.report->itemsLeftOut, leftOut);
        ExpectStoreHolds(scratch.file("self.pst"), dedupe ? items : Joined(items, items),
                         dedupe ? std::vector<std::string>{kAspose} : std::vector<std::string>{kAspose, kAspose});
    }
}

// The fixture renames aspose-source's Calendar to Contacts, before the Contacts that holds a
// contact: merged with aspose-source, its first Contacts joins aspose-source's and its second
// stays a folder of its own; merged with itself, each Contacts keeps its own item once. readpst
// counts like-named siblings together; libpff's folders and our own walk tell them apart.
TEST(MergeRun, LikeNamedSiblingsOfOneSourceStayApart) {
    test_support::DamagedCopy twins("aspose-source.pst");
    twins.replaceText("Calendar", "Contacts");
    const std::string source = twins.path().string();
    ScratchFolder scratch;

    const auto withAspose = Merge(Request(scratch.file("both.pst"), {source, kAspose}));
    ASSERT_TRUE(withAspose.report) << withAspose.earlyStop.value_or("");
    ExpectStoreHolds(scratch.file("both.pst"), Joined(LibpffItems(source), LibpffItems(kAspose)), {source, kAspose});
    const auto entries = FolderEntriesOf(scratch.file("both.pst"));
    EXPECT_NE(std::find(entries.begin(), entries.end(), "\\\\Outlook\\Contacts[2]\\IPM.Appointment"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "\\\\Outlook\\Contacts[1]\\IPM.Contact"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "\\\\Outlook\\Calendar[1]\\IPM.Appointment"), entries.end());
    const auto folders = LibpffFolders(scratch.file("both.pst"));
    for (const std::string contacts : {"\\\\Contacts: IPM.Appointment IPM.Contact", "\\\\Contacts: IPM.Contact"})
        EXPECT_EQ(std::count(folders.begin(), folders.end(), contacts), 1) << contacts;

    const auto itself = Merge(Request(scratch.file("self.pst"), {source, source}, true));
    ASSERT_TRUE(itself.report) << itself.earlyStop.value_or("");
    EXPECT_EQ(itself.report->itemsCopied, 16u);
    ExpectStoreHolds(scratch.file("self.pst"), LibpffItems(source), {source});
    EXPECT_EQ(FolderEntriesOf(scratch.file("self.pst")), FolderEntriesOf(source));
    EXPECT_EQ(LibpffFolders(scratch.file("self.pst")), LibpffFolders(source));
}

// Protected sources of both formats into a new protected ANSI file.
TEST(MergeRun, ProtectedSourcesOfBothFormats) {
    const std::string ansi = SamplePath("pstsdk-test_ansi.pst"), unicode = SamplePath("aspose-passwordprotectedPST.pst");
    ScratchFolder scratch;
    auto request = Request(scratch.file("merged.pst"), {});
    request.sources = {{ansi, "test"}, {unicode, "Password1"}};
    request.formatCode = store::kCreateAnsi;
    request.password = "secret";
    const auto page = Merge(request);
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    EXPECT_FALSE(page.report->HasFailures());
    auto session = store::CreateSession();
    session->OpenPstFile(scratch.file("merged.pst"), store::kOpenExisting, std::nullopt, "secret", std::nullopt);
    EXPECT_EQ(session->StoreList()->MainStore()->StoreKindCode(), store::kStoreAnsi);
    EXPECT_EQ(runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).totalItems,
              page.report->itemsCopied);
    session->CloseSession();
    EXPECT_EQ(page.report->itemsCopied, page.report->itemsSelected);
}

// Whatever stops a merge before its end (a source that cannot be opened after others were copied,
// a full disk, the page's stop, an output path that is taken) leaves no file at the output path
// and nothing else behind.
TEST(MergeRun, AMergeThatCannotFinishLeavesNoOutput) {
    const std::string damaged = SamplePath("aspose-bad-header-crc.pst");
    const struct {
        const char* what;
        std::vector<std::string> sources;
        std::optional<rlim_t> fileSizeLimit;
        bool stop;
        std::string says;
    } cases[] = {
        {"damaged second source", {kAspose, damaged}, std::nullopt, false, "could not be opened"},
        {"full disk", {kAspose}, 400 << 10, false, "could not be written"},
        {"stopped", {kAspose}, std::nullopt, true, "The merge was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        RecordingPage page;
        int polls = 0;
        if (c.stop) page.keepRunning = [&] { return ++polls < 20; };
        std::optional<test_support::FileSizeLimit> limit;
        if (c.fileSizeLimit) limit.emplace(*c.fileSizeLimit);
        page = Merge(Request(scratch.file("merged.pst"), c.sources), page);
        limit.reset();
        EXPECT_FALSE(page.report);
        ASSERT_TRUE(page.earlyStop);
        EXPECT_NE(page.earlyStop->find(c.says), std::string::npos) << *page.earlyStop;
        EXPECT_TRUE(fs::is_empty(scratch.path()));
    }

    ScratchFolder scratch;
    const auto taken = scratch.file("taken.pst");
    std::ofstream(taken) << "mine";
    const auto page = Merge(Request(taken, {kAspose}));
    ASSERT_TRUE(page.earlyStop);
    EXPECT_NE(page.earlyStop->find("could not be created"), std::string::npos) << *page.earlyStop;
    EXPECT_EQ(fs::file_size(taken), 4u);
}

// An item as the duplicate test sees it.
class Message : public store::Item {
public:
    std::string id, subject = "Lunch", body = "Soup?";
    std::optional<store::FileTime> delivery = 130000000000000000;

    std::string ItemSubject() const override { return subject; }
    std::string MessageClass() const override { return "IPM.Note"; }
    std::string SenderEmailAddress() const override { return "ann@example.com"; }
    std::string SenderName() const override { return "Ann"; }
    store::FileTime ItemPrimaryDate() const override {
        if (!delivery) throw store::StoreError(0x8004010F, "The item has no such property.");
        return *delivery;
    }
    store::FileTime ItemFallbackDate() const override { return 0; }
    std::int64_t ItemSize() const override { return 0; }
    std::string InternetMessageId() const override { return id; }
    std::string ItemBody() const override { return body; }
    bool ItemFlagA() const override { return false; }
    void ItemFlagA(bool) override {}
    bool ItemFlagB() const override { return false; }
    void ItemFlagB(bool) override {}
    void CopyItemTo(store::Item&) const override {}
    void SaveItem() override {}
};

Message With(const std::function<void(Message&)>& change) {
    Message message;
    change(message);
    return message;
}

// The message id decides when both items have one; otherwise their contents do; and only items
// of one folder are compared.
TEST(DuplicateItems, SameMessageInTheSameFolder) {
    const auto same = [](Message&) {};
    const struct {
        const char* what;
        Message first, second;
        std::size_t secondFolder;
        bool duplicate;
    } cases[] = {
        {"same contents", {}, {}, 0, true},
        {"in another folder", {}, {}, 1, false},
        {"another body", {}, With([](Message& m) { m.body = "Salad?"; }), 0, false},
        {"another subject", {}, With([](Message& m) { m.subject = "Dinner"; }), 0, false},
        {"no delivery time either", With([](Message& m) { m.delivery.reset(); }),
         With([](Message& m) { m.delivery.reset(); }), 0, true},
        {"one without a delivery time", {}, With([](Message& m) { m.delivery.reset(); }), 0, false},
        {"same id, other contents", With([](Message& m) { m.id = "<a@x>"; }),
         With([](Message& m) { m.id = "<a@x>", m.body = "Salad?"; }), 0, true},
        {"other ids, same contents", With([](Message& m) { m.id = "<a@x>"; }),
         With([](Message& m) { m.id = "<b@x>"; }), 0, false},
        {"id, then none: contents", With([](Message& m) { m.id = "<a@x>"; }), With(same), 0, true},
        {"none, then an id: contents", With(same), With([](Message& m) { m.id = "<a@x>"; }), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runs::DuplicateItems duplicates;
        EXPECT_TRUE(duplicates.In(0)(c.first));
        const runs::Verdict verdict = duplicates.In(c.secondFolder)(c.second);
        EXPECT_EQ(!verdict, c.duplicate);
        if (!verdict) {
            EXPECT_EQ(*verdict.leftOut, runs::LeftOut::kDuplicate);
        }
    }
}

}  // namespace
