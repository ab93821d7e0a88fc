// quoravel convert: every sample that opens, converted into new stores of both formats and all
// three encodings (one with a password too), must read the same in the independent readers
// (pypff, pffexport, readpst, lspst) as its source, open in our own reader with the format,
// encryption and password asked for, and pass our own check; pst-extractor, the strictest reader,
// must read each into either format as libpff reads the source; plus the refusals.

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>

#include "cli_helpers.h"
#include "cli/interrupt.h"
#include "store/contract.h"
#include "store/store_error.h"
#include "support/mail_summaries.h"
#include "support/run_tool.h"
#include "support/samples.h"
#include "support/scratch_folder.h"
#include "support/unknown_types.h"

namespace {

using cli_test::PasswordFile;
using cli_test::RunCli;
using test_support::Quoted;
using test_support::RunTool;
using test_support::SamplePath;
using test_support::ScratchFolder;

struct Case {
    const char* sample;
    const char* password;  // of the source, or null
    const char* format;
    const char* encryption;
    const char* newPassword;  // of the new store, or null
};

struct Sample {
    const char* name;
    const char* password;  // of the source, or null
};

// Every sample that opens (the passworded one whose password nobody knows aside).
const Sample kSamples[] = {
    {"aspose-source.pst", nullptr},
    {"aspose-PersonalStorageFile.pst", nullptr},
    {"aspose-passwordprotectedPST.pst", "Password1"},
    {"javalibpst-dist-list.pst", nullptr},
    {"outlookpstrs-Empty.pst", nullptr},
    {"pstsdk-sample1.pst", nullptr},
    {"pstsdk-submessage.pst", nullptr},
    {"pstsdk-test_ansi.pst", "test"},
    {"pstsdk-test_unicode.pst", "test"},
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// Every sample into both formats with each of the three block encodings; the Unicode stores
// with the "best" encoding get a password of their own too.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const auto& sample : kSamples)
        for (const char* format : {"unicode", "ansi"})
            for (const char* encryption : {"none", "compressible", "best"}) {
                const bool withPassword =
                    std::string(format) == "unicode" && std::string(encryption) == "best";
                cases.push_back({sample.name, sample.password, format, encryption,
                                 withPassword ? "secret" : nullptr});
            }
    return cases;
}

class ConvertSample : public testing::TestWithParam<Case> {};

TEST_P(ConvertSample, IndependentReadersSeeTheSameStore) {
    if (std::system("/usr/bin/python3 -c 'import pypff' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pypff is not installed: the converted stores cannot be compared";
    const Case& c = GetParam();
    ScratchFolder scratch;
    const std::filesystem::path target = scratch.file("converted.pst");
    std::vector<std::string> args = {"convert", SamplePath(c.sample), target.string(),
                                     "--format", c.format, "--encryption", c.encryption};
    std::optional<PasswordFile> sourcePassword, newPassword;
    if (c.password) {
        sourcePassword.emplace(c.password);
        args.insert(args.end(), {"--password-file", sourcePassword->path()});
    }
    if (c.newPassword) {
        newPassword.emplace(c.newPassword);
        args.insert(args.end(), {"--new-password-file", newPassword->path()});
    }
    const auto result = RunCli(args);
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, target.string() + "\n");

    // Through the store contract and the header's bytes: the format, the encryption and the
    // password asked for.
    const bool unicode = std::string(c.format) == "unicode";
    const auto open = [&](const char* password) {
        auto session = store::CreateSession();
        session->OpenPstFile(target.string(), store::kOpenExisting, std::nullopt,
                             password ? std::optional<std::string>(password) : std::nullopt, std::nullopt);
        return session;
    };
    EXPECT_EQ(open(c.newPassword)->StoreList()->MainStore()->StoreKindCode(),
              unicode ? store::kStoreUnicode : store::kStoreAnsi);
    const int crypt = std::string(c.encryption) == "none" ? 0 : std::string(c.encryption) == "compressible" ? 1 : 2;
    const auto header = test_support::ReadBytes(target.string());
    EXPECT_EQ(header.at(unicode ? 513 : 461), crypt);  // bCryptMethod
    if (c.newPassword) {
        try {
            open(nullptr);
            ADD_FAILURE() << "opened without its password";
        } catch (const store::StoreError& error) {
            EXPECT_EQ(error.code(), store::kPasswordNeededOrWrong);
        }
    }

    const std::filesystem::path script = QUORAVEL_ORACLE_COMPARE;
    const std::filesystem::path work = scratch.file("work");
    std::filesystem::create_directories(work);
    const auto compared = RunTool("/usr/bin/python3 " + Quoted(script) + " " + Quoted(SamplePath(c.sample)) +
                              " " + Quoted(target) + " " + Quoted(work));
    EXPECT_NE(compared.output.find(" 0 differences"), std::string::npos) << compared.output;
    EXPECT_EQ(compared.exitCode, 0) << compared.output;

    const auto info = RunTool("pffinfo " + Quoted(target));
    EXPECT_EQ(info.exitCode, 0) << info.output;
    const auto check = RunCli({"check", target.string()});
    EXPECT_EQ(check.code, 0) << check.out << check.err;
}

INSTANTIATE_TEST_SUITE_P(Samples, ConvertSample, testing::ValuesIn(AllCases()));

// Items holding properties of types the format does not define convert whole, into either
// format, and read in the independent readers as their source does (libpff refuses such an item
// in both: it knows no such type).
TEST(Convert, ItemsWithPropertiesOfUnknownTypesConvertWhole) {
    if (std::system("/usr/bin/python3 -c 'import pypff' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pypff is not installed: the converted stores cannot be compared";
    const test_support::UnknownTypesCopy source;
    for (const char* format : {"unicode", "ansi"}) {
        SCOPED_TRACE(format);
        ScratchFolder scratch;
        const std::filesystem::path target = scratch.file("converted.pst");
        const auto result = RunCli({"convert", source.path().string(), target.string(), "--format", format});
        ASSERT_EQ(result.code, 0) << result.err;
        const std::filesystem::path work = scratch.file("work");
        std::filesystem::create_directories(work);
        const auto compared = RunTool("/usr/bin/python3 " + Quoted(QUORAVEL_ORACLE_COMPARE) + " " +
                                      Quoted(source.path()) + " " + Quoted(target) + " " + Quoted(work));
        EXPECT_NE(compared.output.find("15 items, 0 differences"), std::string::npos) << compared.output;
        const auto check = RunCli({"check", target.string()});
        EXPECT_EQ(check.code, 0) << check.out << check.err;
        EXPECT_NE(check.out.find("; 0 errors, 4 warnings)"), std::string::npos) << check.out;
    }
}

// Converted into either format with the default encoding (pst-extractor opens no file with the
// "best" one), pst-extractor reads the same folders and items (class, subject, sender address,
// delivery time, attachment count) as libpff reads from the source, and the same bodies,
// recipients and attachments as it reads from the source itself.
class ConvertForExtractor : public testing::TestWithParam<std::tuple<Sample, const char*>> {};

TEST_P(ConvertForExtractor, ReadsTheSourcesMail) {
    if (const auto missing = test_support::ExtractorMissing()) GTEST_SKIP() << *missing;
    if (std::system("/usr/bin/python3 -c 'import pypff' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pypff is not installed: the source cannot be read";
    const auto& [sample, format] = GetParam();
    ScratchFolder scratch;
    const std::string target = scratch.file("converted.pst");
    std::vector<std::string> args = {"convert", SamplePath(sample.name), target, "--format", format};
    std::optional<PasswordFile> password;
    if (sample.password) {
        password.emplace(sample.password);
        args.insert(args.end(), {"--password-file", password->path()});
    }
    const auto result = RunCli(args);
    ASSERT_EQ(result.code, 0) << result.err;

    using test_support::Lines;
    using test_support::Only;
    const auto made = test_support::ExtractorSummary(target, true);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const auto read = Lines(made.output);
    const auto source = Lines(test_support::PypffSummary(SamplePath(sample.name)).output);
    EXPECT_EQ(Only(read, "FOLDER"), Only(source, "FOLDER"));
    EXPECT_EQ(Only(read, "ITEM"), Only(source, "ITEM"));
    const auto sourceDetails = Lines(test_support::ExtractorSummary(SamplePath(sample.name), true).output);
    for (const char* kind : {"BODY", "RECIPIENT", "ATTACHMENT"})
        EXPECT_EQ(Only(read, kind), Only(sourceDetails, kind)) << kind;
}

INSTANTIATE_TEST_SUITE_P(Samples, ConvertForExtractor,
                         testing::Combine(testing::ValuesIn(kSamples), testing::Values("unicode", "ansi")),
                         [](const auto& param) {
                             std::string name = std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(Convert, RefusesAnExistingTargetAndLeavesItUntouched) {
    ScratchFolder scratch;
    const std::filesystem::path target = scratch.file("taken.pst");
    { std::ofstream(target) << "precious"; }
    const auto result = RunCli({"convert", SamplePath("pstsdk-sample1.pst"), target.string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("taken.pst"), std::string::npos) << result.err;
    const auto bytes = test_support::ReadBytes(target.string());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "precious");
}

TEST(Convert, UsageErrors) {
    const std::vector<std::vector<std::string>> wrong = {
        {"convert", "a.pst"},
        {"convert", "a.pst", "b.pst", "--format", "utf8"},
        {"convert", "a.pst", "b.pst", "--encryption", "strong"},
    };
    for (const auto& args : wrong) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.code, 2) << args.back();
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
}

TEST(Convert, AProtectedSourceWithoutItsPasswordWritesNothing) {
    ScratchFolder scratch;
    const std::filesystem::path target = scratch.file("out.pst");
    PasswordFile wrong("nope");
    const auto result = RunCli({"convert", SamplePath("pstsdk-test_ansi.pst"), target.string(),
                                "--password-file", wrong.path()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("0x8004011D"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A signal during the convert stops it and removes the unfinished file (the signal is raised
// under an enclosing catcher, so that it is waiting when the convert looks at its first item).
TEST(Convert, ASignalStopsItAndRemovesTheUnfinishedFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        ScratchFolder scratch;
        const std::filesystem::path target = scratch.file("out.pst");
        cli_test::Outcome result;
        {
            const cli::InterruptStops caught;
            std::raise(signal);
            result = RunCli({"convert", SamplePath("aspose-source.pst"), target.string()});
        }
        EXPECT_EQ(result.code, 1) << signal;
        EXPECT_NE(result.err.find("interrupted: the unfinished " + target.string() + " was removed"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(std::filesystem::exists(target)) << signal;
    }
}

TEST(Convert, PasswordFilesThatCannotHoldAPassword) {
    ScratchFolder scratch;
    const std::filesystem::path target = scratch.file("out.pst");
    PasswordFile empty("");
    auto result = RunCli({"convert", SamplePath("pstsdk-sample1.pst"), target.string(), "--new-password-file",
                          empty.path()});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("is empty"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(target));

    result = RunCli({"convert", SamplePath("pstsdk-sample1.pst"), target.string(), "--password-file", "/dev/zero"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("longer than a password can be"), std::string::npos) << result.err;
}

}  // namespace
