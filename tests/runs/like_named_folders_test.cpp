// Two sibling folders of one name (stores synchronised from a server hold them) are two folders
// in every rule: each keeps its own items, none is copied twice or left out. The fixture renames
// aspose-source's Calendar (one appointment) to Contacts, beside the Contacts that holds a contact.

#include <gtest/gtest.h>

#include <ctime>

#include "runs/local_time.h"
#include "runs/source_tree.h"
#include "runs/split_run.h"
#include "split_fixture.h"
#include "support/damaged_copy.h"

namespace {

using namespace runs_test;

constexpr std::time_t kStarted = 1772546709;

class LikeNamedFolders : public ::testing::TestWithParam<runs::SplitMode> {
protected:
    static void SetUpTestSuite() {
        s_copy = new test_support::DamagedCopy("aspose-source.pst");
        s_copy->replaceText("Calendar", "Contacts");
    }
    static void TearDownTestSuite() { delete s_copy; }

    static std::string Source() { return s_copy->path().string(); }

    runs::SplitRequest Request(runs::SplitMode mode) const {
        runs::SplitRequest request;
        request.mode = mode;
        request.sourcePath = Source();
        request.destination = m_scratch.path();
        request.selectedFolders = {"\\\\Outlook\\Contacts"};
        request.dateRanges = {{runs::kFirstTimeValue, runs::kLastTimeValue}};
        request.outputSizeLimit = 1ULL << 30;
        for (const auto& item : LibpffItems(Source()))
            if (item.folder() == "\\\\Contacts") request.senderAddresses.push_back(item.address());
        return request;
    }

    ScratchFolder m_scratch;
    inline static test_support::DamagedCopy* s_copy = nullptr;
};

TEST_P(LikeNamedFolders, EachKeepsItsOwnItems) {
    const auto inContacts = Where(LibpffItems(Source()), [](const LibpffItem& item) { return item.folder() == "\\\\Contacts"; });
    ASSERT_EQ(inContacts.size(), 2u);
    ASSERT_NE(inContacts[0], inContacts[1]);

    RecordingPage page;
    runs::RunSplit(page, Request(GetParam()), [] { return store::CreateSession(); }, kStarted);
    ASSERT_TRUE(page.report) << page.earlyStop.value_or("");
    EXPECT_FALSE(page.report->HasFailures());
    EXPECT_EQ(page.report->itemsCopied, 2u);
    if (GetParam() != runs::kSplitBySize && GetParam() != runs::kSplitByYear && GetParam() != runs::kSplitByMonth) {
        EXPECT_EQ(page.folderCount, 2u);  // the path names both folders
    }
    std::vector<LibpffItem> copied;
    for (const auto& output : page.report->outputs) {
        const auto items = LibpffItems(output);
        copied.insert(copied.end(), items.begin(), items.end());
    }
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, inContacts);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, LikeNamedFolders,
                         ::testing::Values(runs::kSplitSinglePst, runs::kSplitSeparatePsts, runs::kSplitBySize,
                                           runs::kSplitByDate, runs::kSplitBySender, runs::kSplitByYear,
                                           runs::kSplitByMonth),
                         [](const auto& rule) { return std::string(runs::NamesOf(rule.param).folderPrefix); });

// The selection a list of paths makes: like-named siblings both, each folder once however often
// or however spelt it is named, the top folder for everything, and unknown paths told apart.
TEST(SelectFolders, ByPlaceInTheTree) {
    const auto folder = [](std::string path, std::optional<std::size_t> parent) {
        return runs::SourceFolder{nullptr, std::move(path), parent};
    };
    const runs::SourceTree tree{{folder("\\\\S\\Contacts", {}), folder("\\\\S\\Contacts\\Old", 0),
                                 folder("\\\\S\\Contacts", {}), folder("\\\\S\\Inbox", {})}};
    const struct {
        std::vector<std::string> paths;
        std::vector<std::size_t> folders;
        std::vector<std::string> unknown;
        std::size_t beforeUnknown;  // selected by the paths before the first unknown one
    } cases[] = {
        {{"\\\\S\\Contacts"}, {0, 2}, {}, 2},
        {{"\\\\S\\Inbox", "\\\\s\\INBOX", "\\\\S\\Inbox"}, {3}, {}, 1},
        {{"\\\\S\\Inbox", "\\\\S"}, {3, 0, 1, 2}, {}, 4},
        {{"\\\\S\\Nope", "\\\\S\\Contacts\\Old"}, {1}, {"\\\\S\\Nope"}, 0},
        {{"\\\\S\\Inbox", "\\\\S\\Nope", "\\\\S\\Contacts", "\\\\S\\Gone"}, {3, 0, 2},
         {"\\\\S\\Nope", "\\\\S\\Gone"}, 1},
        {{}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        const auto selection = runs::SelectFolders(tree, "\\\\S", c.paths);
        EXPECT_EQ(selection.folders, c.folders);
        EXPECT_EQ(selection.unknown, c.unknown);
        EXPECT_EQ(selection.selectedBeforeUnknown, c.beforeUnknown);
    }
}

}  // namespace
