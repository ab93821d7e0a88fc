// Text from a store reaches the output escaped, whatever it holds: a folder named with a terminal
// control sequence or with backslashes, a sender name that would clear the screen and forge a
// line. Folder paths print in the form `--folder` takes, so that such folders can still be
// split, and nothing of a name ever reaches a file system path.

#include "cli_helpers.h"
#include "support/samples.h"
#include "store/contract.h"
#include "support/damaged_copy.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using cli_test::Outcome;
using cli_test::RunCli;
using test_support::SamplePath;

namespace {

namespace fs = std::filesystem;

// Control characters (C0 but the line feed and the tab, DEL, C1) in printed text.
std::string RawControls(const std::string& text) {
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F || c1) found += std::to_string(i) + " ";
    }
    return found;
}

std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// aspose-source.pst with "Inbox" (and "SubInbox" in it) named with ESC, "Sent Items" named with
// backslashes and dots, and the sender "Saqib Razzaq" named with ESC, CR, LF and a C1 CSI.
class StoreText : public ::testing::Test {
protected:
    StoreText() : m_copy("aspose-source.pst") {
        m_copy.replaceText("Inbox", "In\x1b[b");
        m_copy.replaceText("Sent Items", "..\\b/../..");
        m_copy.replaceText("Saqib Razzaq", "Saqib\x1b[2J\r\n\x9b");
    }

    std::string source() const { return m_copy.path().string(); }

    Outcome Split(std::vector<std::string> extra) {
        std::vector<std::string> args = {"split", source(), "--dest", m_dest.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    }

    test_support::DamagedCopy m_copy;
    test_support::ScratchFolder m_dest;
};

TEST_F(StoreText, EveryCommandPrintsItEscaped) {
    const std::vector<std::vector<std::string>> commands = {
        {"info", source()},
        {"senders", source()},
        {"check", source()},
        {"convert", source(), m_dest.file("copy.pst")},
        {"split", source(), "--dest", m_dest.path(), "--mode", "separate"},
        {"info", m_dest.file("copy.pst")},
    };
    std::map<std::string, Outcome> outcomes;
    for (const auto& args : commands) {
        const auto outcome = RunCli(args);
        EXPECT_EQ(outcome.code, 0) << args[0] << ": " << outcome.err;
        EXPECT_EQ(RawControls(outcome.out), "") << args[0] << ": " << outcome.out;
        EXPECT_EQ(RawControls(outcome.err), "") << args[0] << ": " << outcome.err;
        outcomes[args[0] + std::to_string(outcomes.size())] = outcome;
    }
    for (const auto& info : {outcomes["info0"].out, outcomes["info5"].out}) {
        EXPECT_TRUE(Holds(info, "\n\\\\Outlook\\In%1B[b[8]\\IPM.Note\n")) << info;
        EXPECT_TRUE(Holds(info, "\n\\\\Outlook\\In%1B[b\\SubIn%1B[b\\IPM.Note\n")) << info;
        EXPECT_TRUE(Holds(info, "\n\\\\Outlook\\..%5Cb/../..[6]\\IPM.Note\n")) << info;
    }
    EXPECT_EQ(Lines(outcomes["senders1"].out).at(0), "Saqib%1B[2J%0D%0A%C2%9B\tsaqib.razzaq@xp.local");
    EXPECT_TRUE(Holds(outcomes["convert3"].err, "Copying \\\\Outlook\\In%1B[b: 8 items\n"))
        << outcomes["convert3"].err;
}

// What `info` prints selects that folder, written in any case; the same text unescaped does not.
TEST_F(StoreText, AFolderPathAsInfoPrintsItSelectsThatFolder) {
    const struct {
        std::string path;
        std::string items;
    } cases[] = {
        {"\\\\Outlook\\In%1B[b", "8"},
        {"\\\\outlook\\in%1b[B", "8"},
        {"\\\\Outlook\\..%5Cb/../..", "6"},
        {"\\\\Outlook\\..%5cB/../..", "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto senders = RunCli({"senders", source(), "--folder", c.path});
        EXPECT_EQ(senders.code, 0) << senders.err;
        EXPECT_EQ(senders.err, "");
        const auto split = Split({"--mode", "separate", "--folder", c.path});
        ASSERT_EQ(split.code, 0) << split.err;
        EXPECT_TRUE(Holds(split.err, "Copied " + c.items + " of the " + c.items + " items")) << split.err;
        ASSERT_EQ(Lines(split.out).size(), 2u) << split.out;
    }
    const auto unescaped = Split({"--mode", "separate", "--folder", "\\\\Outlook\\..\\b/../.."});
    EXPECT_EQ(unescaped.code, 2);
    EXPECT_TRUE(Holds(unescaped.err, "the source has no folder \\\\Outlook\\..\\b/../..\n")) << unescaped.err;
}

// Outputs are numbered: a folder named "..\b/../.." writes nothing outside the output folder.
TEST_F(StoreText, ASplitPerFolderWritesOnlyNumberedFilesInItsOutputFolder) {
    const test_support::ScratchFolder scratch;
    const std::string dest = scratch.file("dest");
    fs::create_directory(dest);
    const auto split = RunCli({"split", source(), "--dest", dest, "--mode", "separate"});
    ASSERT_EQ(split.code, 0) << split.err;
    EXPECT_TRUE(Holds(split.err, "Copied 16 of the 16 items")) << split.err;

    const auto lines = Lines(split.out);
    ASSERT_GE(lines.size(), 2u) << split.out;
    const fs::path outputFolder = lines[0].substr(std::string("Output folder: ").size());
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(scratch.path()), {}), std::vector<fs::path>{dest});
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dest), {}),
              std::vector<fs::path>{outputFolder.parent_path()});
    std::set<std::string> listed(lines.begin() + 1, lines.end()), present;
    for (const auto& entry : fs::directory_iterator(outputFolder)) {
        EXPECT_TRUE(std::regex_match(entry.path().filename().string(), std::regex("SeparateFldSplit[0-9]+\\.pst")))
            << entry.path();
        present.insert(entry.path().string());
    }
    EXPECT_EQ(listed, present);
}

// A folder named "a\b" beside a folder "a" that holds "b": the store gives both one path, by which
// a run selects folders, so naming one selects both; the command line prints them apart and says
// so when a selection takes the other too.
class BackslashNames : public ::testing::Test {
protected:
    BackslashNames() {
        auto sample = store::CreateSession();
        sample->OpenPstFile(SamplePath("pstsdk-sample1.pst"), store::kOpenExisting, std::nullopt, std::nullopt,
                            std::nullopt);
        const auto item = sample->FindFolderByPath("\\\\sample1\\Sample1")->FolderItems()->At(1);
        auto session = store::CreateSession();
        session->OpenPstFile(m_source, store::kCreateUnicode, "Store", std::nullopt, std::nullopt);
        const auto top = session->StoreList()->MainStore()->TopFolder();
        const auto a = top->SubFolders()->AddFolder("a", std::nullopt);
        for (const auto& folder : {top->SubFolders()->AddFolder("a\\b", std::nullopt),
                                   a->SubFolders()->AddFolder("b", std::nullopt)}) {
            const auto copy = folder->FolderItems()->NewItem(std::nullopt);
            item->CopyItemTo(*copy);
            copy->SaveItem();
        }
        session->CloseSession();
        sample->CloseSession();
    }

    test_support::ScratchFolder m_scratch;
    std::string m_source = m_scratch.file("backslashes.pst");
};

TEST_F(BackslashNames, InfoPrintsThemApartAndASelectionOfOneSaysItTakesBoth) {
    const auto info = RunCli({"info", m_source});
    ASSERT_EQ(info.code, 0) << info.err;
    for (const char* entry : {"\n\\\\Store\\a%5Cb[1]\\IPM.Note\n", "\n\\\\Store\\a\\IPM.Note\n",
                              "\n\\\\Store\\a\\b[1]\\IPM.Note\n"})
        EXPECT_TRUE(Holds(info.out, entry)) << info.out;

    const auto split = RunCli({"split", m_source, "--dest", m_scratch.path(), "--mode", "single", "--folder",
                               "\\\\Store\\a%5Cb"});
    ASSERT_EQ(split.code, 0) << split.err;
    EXPECT_TRUE(Holds(split.err, "quoravel: \\\\Store\\a%5Cb also selects \\\\Store\\a\\b")) << split.err;
    EXPECT_TRUE(Holds(split.err, "Copied 2 of the 2 items")) << split.err;

    const auto senders = RunCli({"senders", m_source, "--folder", "\\\\Store\\a\\b"});
    EXPECT_EQ(senders.code, 0) << senders.err;
    EXPECT_TRUE(Holds(senders.err, "quoravel: \\\\Store\\a\\b also selects \\\\Store\\a%5Cb")) << senders.err;
}

}  // namespace
