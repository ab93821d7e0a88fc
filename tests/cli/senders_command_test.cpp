// `quoravel senders`: distinct sender pairs in the order first met, from every folder or the
// folders given.

#include "runs/sender_pairs.h"
#include "cli_helpers.h"
#include "support/samples.h"

#include <gtest/gtest.h>

using test_support::ReadBytes;
using cli_test::RunCli;
using test_support::SamplePath;

namespace {

TEST(Senders, ListsEachDistinctPairOfTheWholeStoreOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"aspose-source.pst",
         "Saqib Razzaq\tsaqib.razzaq@xp.local\n"
         "Microsoft Office Outlook\tsaqib.razzaq@xp.local\n"
         "Microsoft Outlook\tsaqib.razzaq@xp.local\n"},
        {"javalibpst-dist-list.pst", "Unknown\tUnknown\n"},
        {"outlookpstrs-Empty.pst", ""},
    };
    for (const auto& [sample, expected] : cases) {
        const auto before = ReadBytes(SamplePath(sample));
        const auto result = RunCli({"senders", SamplePath(sample)});
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, expected) << sample;
        EXPECT_EQ(ReadBytes(SamplePath(sample)), before) << "the source changed";
    }
}

TEST(Senders, VisitsOnlyTheFoldersGivenInTheirOrder) {
    const auto result = RunCli({"senders", SamplePath("aspose-source.pst"), "--folder",
                                "\\\\Outlook\\Calendar", "--folder", "\\\\outlook\\SENT ITEMS"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "Saqib Razzaq\tsaqib.razzaq@xp.local\n");

    // An item without a sender gives one row with both columns empty.
    cli_test::PasswordFile password("Password1");
    const auto protectedInbox =
        RunCli({"senders", SamplePath("aspose-passwordprotectedPST.pst"), "--password-file",
                password.path(), "--folder", "\\\\Personal folders\\Inbox"});
    EXPECT_EQ(protectedInbox.code, 0) << protectedInbox.err;
    EXPECT_EQ(protectedInbox.out,
              "from@domain.com\tfrom@domain.com\n"
              "sender@sender.com\tsender@sender.com\n"
              "\t\n");
}

// As split takes it: a usage error, before any sender is listed.
TEST(Senders, AFolderThatIsNotThereIsAUsageError) {
    const auto result = RunCli({"senders", SamplePath("aspose-source.pst"), "--folder",
                                "\\\\Outlook\\Inbox", "--folder", "\\\\Outlook\\Nope"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("quoravel senders: the source has no folder \\\\Outlook\\Nope\n", 0), 0u) << result.err;
}

// The command line lists senders by the same pair identity as the sender page.
TEST(SenderList, PairsAreTheSameWhenNameAndAddressMatchIgnoringTheCaseOfAToZ) {
    runs::SenderPairs list;
    EXPECT_TRUE(list.Add("Ann Lee", "Ann@Example.com"));
    EXPECT_FALSE(list.Add("ANN LEE", "ann@example.COM"));  // kept as first met
    EXPECT_TRUE(list.Add("Ann", "Ann@Example.com"));       // same address, other name
    EXPECT_TRUE(list.Add("", ""));
    EXPECT_FALSE(list.Add("", ""));
    EXPECT_TRUE(list.Add("Émile", "e@x"));
    EXPECT_TRUE(list.Add("émile", "e@x"));  // only A to Z are folded
    EXPECT_TRUE(list.Add("Ann Lee\tann@example.com", ""));  // a pair is two texts, not one
    ASSERT_EQ(list.pairs().size(), 6u);
    EXPECT_EQ(list.pairs()[0].name, "Ann Lee");
    EXPECT_EQ(list.pairs()[0].address, "Ann@Example.com");
}

}  // namespace
