// A store whose texts carry their terminating NUL, on the command line: `info` and `senders`
// print them without it, and a sender address typed as an argument selects the sender's items.

#include "cli_helpers.h"
#include "support/scratch_folder.h"
#include "support/terminated_strings.h"

#include <gtest/gtest.h>

#include <sstream>

using cli_test::RunCli;

namespace {

// Each test gets a store written afresh to a scratch folder, in one format per value of the bool
// parameter, and compares what the commands make of its terminated texts.
class TerminatedStrings : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { test_support::WriteStoreWithTerminatedStrings(m_source, GetParam()); }

    test_support::ScratchFolder m_scratch;
    // Its initialiser calls m_scratch, so it must stay declared after it.
    const std::string m_source = m_scratch.file("source.pst");
};

TEST_P(TerminatedStrings, AreListedWithoutTheNul) {
    const auto senders = RunCli({"senders", m_source});
    EXPECT_EQ(senders.code, 0) << senders.err;
    EXPECT_EQ(senders.out, "Ann Lee\tann@example.com\n");

    const auto info = RunCli({"info", m_source});
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("\n\\\\Outlook\\Inbox[1]\\IPM.Note\n"), std::string::npos) << info.out;
    // Searches for the character itself: as a string literal, "\0" would count as empty and be
    // found at once.
    EXPECT_EQ(info.out.find('\0'), std::string::npos);
}

TEST_P(TerminatedStrings, ATypedSenderAddressSelectsTheSendersItems) {
    const std::string dest = m_scratch.file("out");
    std::filesystem::create_directory(dest);
    const auto split = RunCli({"split", m_source, "--dest", dest, "--mode", "sender", "--sender", "ann@example.com"});
    ASSERT_EQ(split.code, 0) << split.err;
    std::istringstream lines(split.out);
    // The first line that `split` prints names the output folder; the second is the path of an
    // output, which `info` can open.
    std::string folderLine, output;
    std::getline(lines, folderLine);
    ASSERT_TRUE(std::getline(lines, output)) << split.out;
    // Reading the output back shows that the typed address selected exactly one item.
    const auto info = RunCli({"info", output});
    EXPECT_NE(info.out.find("Total Mails: 1\n"), std::string::npos) << info.out;
}

INSTANTIATE_TEST_SUITE_P(Formats, TerminatedStrings, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& format) { return format.param ? "Unicode" : "Ansi"; });

}  // namespace
