// Output that cannot be written fails the command with one line on standard error: a script that
// saves what a command prints on a full disk must not get success and an empty file.

#include "cli_helpers.h"
#include "support/samples.h"
#include "store/contract.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using test_support::Quoted;
using test_support::RunTool;

namespace {

// Standard output to `target`; what comes back is standard error alone.
test_support::ToolResult RunBinary(const std::vector<std::string>& args, const std::string& target) {
    std::string command = "{ " + Quoted(QUORAVEL_BINARY);
    for (const auto& arg : args) command.append(" ").append(Quoted(arg));
    return RunTool(command.append(" > ").append(target).append("; }"));
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A store whose folder list is longer than an output buffer, so that writing fails before the end.
std::string StoreWithManyFolders(const test_support::ScratchFolder& folder) {
    const std::string path = folder.file("many-folders.pst");
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kCreateUnicode, "Many", std::nullopt, std::nullopt);
    const auto folders = session->StoreList()->MainStore()->TopFolder()->SubFolders();
    for (int i = 0; i < 300; ++i) folders->AddFolder("A folder with a name of some length " + std::to_string(i), std::nullopt);
    session->CloseSession();
    EXPECT_GT(cli_test::RunCli({"info", path}).out.size(), 16384u);
    return path;
}

TEST(StandardOutput, AFullDiskFailsEveryCommandThatPrints) {
    const test_support::ScratchFolder dest;
    const std::string source = test_support::SamplePath("aspose-source.pst");
    const std::string full = "quoravel: cannot write to standard output: No space left on device\n";
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"help"},
        {"info", source},
        {"senders", source},
        {"check", source},
        {"info", StoreWithManyFolders(dest)},
        {"split", source, "--dest", dest.path(), "--mode", "single"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.size() > 1 ? args[0] + " " + args[1] : args[0]);
        const auto written = RunBinary(args, "/dev/null");
        EXPECT_EQ(written.exitCode, 0) << written.output;
        EXPECT_EQ(Count(written.output, "quoravel:"), 0u) << written.output;

        const auto fullDisk = RunBinary(args, "/dev/full");
        EXPECT_EQ(fullDisk.exitCode, 1);
        EXPECT_EQ(Count(fullDisk.output, "quoravel:"), 1u) << fullDisk.output;
        EXPECT_TRUE(fullDisk.output.ends_with(full)) << fullDisk.output;
        if (args[0] != "split") {
            EXPECT_EQ(fullDisk.output, full);
        }
    }
}

}  // namespace
