// Sources that are no PST file at all: every command that reads one refuses it with one line
// instead of waiting or reading without end.

#include "cli_helpers.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using cli_test::RunCli;

namespace {

std::vector<std::vector<std::string>> EveryReadingCommand(const std::string& source, const std::string& target) {
    return {{"info", source}, {"senders", source}, {"check", source}, {"convert", source, target}};
}

// A FIFO with no writer: opening it for reading the usual way waits for ever.
TEST(HostileInput, SpecialFilesAreRefusedAsNotRegular) {
    const test_support::ScratchFolder folder;
    const auto fifo = folder.file("mail.pst");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& source : std::vector<std::string>{fifo, "/dev/zero"}) {
        for (const auto& args : EveryReadingCommand(source, folder.file("copy.pst"))) {
            const auto outcome = RunCli(args);
            EXPECT_EQ(outcome.code, 1) << args[0] << " " << source;
            EXPECT_NE(outcome.err.find("not a regular file"), std::string::npos) << args[0] << ": " << outcome.err;
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("copy.pst")));
}

// A file name is printed as store text is (cli/printable_text.h): its control characters escaped,
// so that a name can neither drive the terminal nor forge a line.
TEST(HostileInput, FileNamesArePrintedEscaped) {
    const test_support::ScratchFolder folder;
    const std::string name = "mail\x1b[2J\n.pst", printed = "mail%1B[2J%0A.pst";
    const auto missing = folder.file("missing-" + name);
    for (const auto& args : EveryReadingCommand(missing, folder.file(name))) {
        const auto outcome = RunCli(args);
        EXPECT_EQ(outcome.code, 1) << args[0];
        EXPECT_NE(outcome.err.find(folder.file("missing-" + printed)), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    std::filesystem::copy_file(test_support::SamplePath("pstsdk-sample1.pst"), folder.file(name));
    const auto info = RunCli({"info", folder.file(name)});
    EXPECT_EQ(info.out.rfind("PST Name: " + folder.file(printed) + "\n", 0), 0u) << info.out;
    const auto check = RunCli({"check", folder.file(name)});
    EXPECT_EQ(check.out.rfind(folder.file(printed) + ": sound", 0), 0u) << check.out;
    const auto convert = RunCli({"convert", folder.file(name), folder.file("copy-" + name)});
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_EQ(convert.out, folder.file("copy-" + printed) + "\n");
}

}  // namespace
