// Opening, passwords, the session's life and the operations that wait for the writer.

#include "pst/error.h"
#include "pst/ndb/node_database.h"
#include "store/contract.h"
#include "store/store_error.h"
#include "support/open_sample.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using test_support::OpenSample;
using test_support::SamplePath;

namespace {

// Expected from every changing call on a store that was opened for reading.
constexpr std::uint32_t kNotAvailable = 0x80040606;

// Returns 0 if the file opens, otherwise the code of the StoreError, which must also carry a
// description. A new session for each call keeps one attempt from affecting the next. Exceptions
// of other types are not caught and fail the calling test.
std::uint32_t OpenFailure(const std::string& path, const std::optional<std::string>& password) {
    auto session = store::CreateSession();
    try {
        session->OpenPstFile(path, store::kOpenExisting, std::nullopt, password, std::nullopt);
    } catch (const store::StoreError& error) {
        EXPECT_FALSE(error.description().empty());
        return error.code();
    }
    return 0;
}

struct PasswordCase {
    const char* sample;
    std::optional<std::string> password;
    bool opens;
};

class Passwords : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(Passwords, OpenWithTheRightOneAndRefuseTheRestWithPasswordNeeded) {
    const auto& c = GetParam();
    const auto code = OpenFailure(SamplePath(c.sample), c.password);
    // A missing password and a wrong one give the same code, so a caller cannot tell them apart by
    // it.
    EXPECT_EQ(code, c.opens ? 0u : store::kPasswordNeededOrWrong);
}

// "Test" against "test" and "password1" against "Password1" show that case counts in passwords,
// unlike in folder names. An empty password is refused like a missing one when the store has
// another.
INSTANTIATE_TEST_SUITE_P(
    Samples, Passwords,
    ::testing::Values(PasswordCase{"pstsdk-test_ansi.pst", "test", true},
                      PasswordCase{"pstsdk-test_ansi.pst", std::nullopt, false},
                      PasswordCase{"pstsdk-test_ansi.pst", "Test", false},
                      PasswordCase{"pstsdk-test_unicode.pst", "test", true},
                      PasswordCase{"pstsdk-test_unicode.pst", "", false},
                      PasswordCase{"aspose-passwordprotectedPST.pst", "Password1", true},
                      PasswordCase{"aspose-passwordprotectedPST.pst", std::nullopt, false},
                      PasswordCase{"aspose-passwordprotectedPST.pst", "password1", false},
                      PasswordCase{"javalibpst-passworded.pst", std::nullopt, false},
                      PasswordCase{"javalibpst-passworded.pst", "test", false},
                      // A password given for an unprotected store is ignored.
                      PasswordCase{"aspose-source.pst", "anything", true}));

TEST(OpenPstFile, PassesOnTheEnginesCodeAndDescription) {
    const auto path = SamplePath("aspose-bad-header-crc.pst");
    std::string engineSays;
    std::uint32_t engineCode = 0;
    try {
        // Opens the file with the engine directly to learn its code and text, so the test compares
        // the two layers and does not repeat the engine's wording here.
        pst::ndb::NodeDatabase::open(path);
    } catch (const pst::Error& error) {
        engineSays = error.what();
        engineCode = error.code();
    }
    // Stops the test if the engine accepted the file, since there would then be no error to
    // compare with.
    ASSERT_FALSE(engineSays.empty());
    try {
        OpenSample("aspose-bad-header-crc.pst");
        FAIL() << "a file with a damaged header opened";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.code(), engineCode);
        EXPECT_EQ(error.description(), engineSays);
    }
}

TEST(OpenPstFile, RefusesWhatIsNoPstFile) {
    // A readable file of another kind must give exactly the NotPst code. For a missing file and
    // for a directory, any failure will do as long as it arrives as a StoreError.
    EXPECT_EQ(OpenFailure(SamplePath("README.md"), std::nullopt),
              static_cast<std::uint32_t>(pst::Status::NotPst));
    EXPECT_NE(OpenFailure(SamplePath("no-such-file.pst"), std::nullopt), 0u);
    EXPECT_NE(OpenFailure(QUORAVEL_SAMPLES_DIR, std::nullopt), 0u);
}

TEST(Session, LivesFromOpenToCloseAndItsMainStoreIsTheFileOpenedLast) {
    auto session = store::CreateSession();
    EXPECT_EQ(session->MailClientVersion(), "Quoravel PST engine 2.0");
    EXPECT_FALSE(session->SessionIsOpen());
    // Without an open file, asking for the main store throws; it does not return null.
    EXPECT_THROW(session->StoreList()->MainStore(), store::StoreError);

    session->OpenPstFile(SamplePath("aspose-source.pst"), store::kOpenExisting, std::nullopt,
                         std::nullopt, std::nullopt);
    EXPECT_TRUE(session->SessionIsOpen());
    EXPECT_EQ(session->StoreList()->MainStore()->StoreKindCode(), store::kStoreUnicode);
    // Opened without closing the first file. The kind changes from Unicode to ANSI, which shows
    // that the main store is now the second file.
    session->OpenPstFile(SamplePath("pstsdk-test_ansi.pst"), store::kOpenExisting, std::nullopt,
                         "test", std::nullopt);
    EXPECT_EQ(session->StoreList()->MainStore()->StoreKindCode(), store::kStoreAnsi);

    session->CloseSession();
    EXPECT_FALSE(session->SessionIsOpen());
    // After closing, the session behaves as it did before the first open.
    EXPECT_THROW(session->StoreList()->MainStore(), store::StoreError);
}

TEST(Session, ChangingAFileOpenedReadOnlyIsRefused) {
    const auto session = OpenSample("aspose-source.pst");
    // The folder, list and item are fetched before the loop, so a failure to read them cannot pass
    // for a refused write. The lambdas below hold references to them and must not outlive this
    // test.
    const auto inbox = session->FindFolderByPath("\\\\Outlook\\Inbox");
    const auto items = inbox->FolderItems();
    const auto item = items->At(1);
    // Nothing runs while the table is built; each call is made inside the try below, so one that
    // wrongly succeeds is reported by name and the rest are still checked.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"AddFolder", [&] { inbox->SubFolders()->AddFolder("New", std::nullopt); }},
        {"DeleteFolder", [&] { inbox->DeleteFolder(); }},
        {"NewItem", [&] { items->NewItem("IPM.Note"); }},
        {"CopyItemTo", [&] { item->CopyItemTo(*item); }},
        {"SaveItem", [&] { item->SaveItem(); }},
        {"ItemFlagA", [&] { item->ItemFlagA(true); }},
        {"ItemFlagB", [&] { item->ItemFlagB(false); }},
    };
    for (const auto& [name, write] : writes) {
        try {
            write();
            ADD_FAILURE() << name << " did not fail";
        } catch (const store::StoreError& error) {
            EXPECT_EQ(error.code(), kNotAvailable) << name;
        }
    }
}

}  // namespace
