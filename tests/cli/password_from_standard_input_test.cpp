// "-" as a password file reads the password from standard input, as a pipe gives it.

#include "cli_helpers.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

using cli_test::PasswordFile;
using cli_test::RunCli;
using test_support::SamplePath;

// Standard input holds `text` for the object's lifetime.
class StandardInput {
public:
    // The initializers run in the order the members are declared, so text_ is already built when
    // std::cin is pointed at its buffer. rdbuf(new) returns the buffer it replaces, and saved_
    // keeps that one.
    explicit StandardInput(const std::string& text) : text_(text), saved_(std::cin.rdbuf(text_.rdbuf())) {}
    // The old buffer goes back before text_ is destroyed, so std::cin is not left pointing at a
    // buffer that is gone.
    ~StandardInput() {
        std::cin.rdbuf(saved_);
        std::cin.clear();
    }

private:
    // Must stay declared before saved_, whose initializer uses it.
    std::istringstream text_;
    std::streambuf* saved_;
};

const std::string kProtected = SamplePath("aspose-passwordprotectedPST.pst");

TEST(PasswordFromStandardInput, OpensTheSourceAndProtectsNewFiles) {
    {
        const StandardInput input("Password1\n");
        const auto info = RunCli({"info", kProtected, "--password-file", "-"});
        EXPECT_EQ(info.code, 0) << info.err;
    }
    const test_support::ScratchFolder scratch;
    const PasswordFile source("Password1\n");
    {
        // The line end, here CR LF, is no part of the password: the output opens below with "new
        // secret" alone.
        const StandardInput input("new secret\r\n");
        const auto convert = RunCli({"convert", kProtected, scratch.file("out.pst"), "--password-file", source.path(),
                                     "--new-password-file=-"});
        ASSERT_EQ(convert.code, 0) << convert.err;
    }
    const PasswordFile newPassword("new secret");
    EXPECT_EQ(RunCli({"check", scratch.file("out.pst"), "--password-file", newPassword.path()}).code, 0);
    // The output does not keep the password of its source: the old one now fails with exit code 1.
    EXPECT_EQ(RunCli({"check", scratch.file("out.pst"), "--password-file", source.path()}).code, 1);
}

TEST(PasswordFromStandardInput, HoldsOnePasswordAndAnEmptyOneProtectsNothing) {
    const test_support::ScratchFolder scratch;
    // The two runs that give "-" twice end as usage errors with code 2. Only the last run gets as
    // far as finding this input empty, which is code 1.
    const StandardInput input("");
    const auto both = RunCli({"convert", kProtected, scratch.file("out.pst"), "--password-file", "-",
                              "--new-password-file", "-"});
    EXPECT_EQ(both.code, 2);
    EXPECT_EQ(both.err.rfind("quoravel convert: --password-file and --new-password-file cannot both be -", 0), 0u)
        << both.err;
    const auto bothInSplit = RunCli({"split", kProtected, "--dest", scratch.path(), "--mode", "single",
                                     "--password-file", "-", "--new-password-file", "-"});
    EXPECT_EQ(bothInSplit.code, 2);

    const auto empty = RunCli({"convert", SamplePath("pstsdk-sample1.pst"), scratch.file("out.pst"),
                               "--new-password-file", "-"});
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.err, "quoravel: the new password on standard input is empty\n");
    // The empty password is refused before an output is left behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.file("out.pst")));
}

}  // namespace
