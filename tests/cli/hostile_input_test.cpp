// Sources that are no PST file at all: every command that reads one refuses it with one line
// instead of waiting or reading without end.

#include "cli_helpers.h"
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

}  // namespace
