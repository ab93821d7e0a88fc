/*
 * Runs runs::EnumerateSenders over sample PST files and checks the distinct sender pairs, the
 * visit count, the end state and the closing of the session. Enumerate wires a run together: its
 * factory hands out a WatchedSession that counts closes, while a Recorder takes down rows and
 * subjects and decides when to stop. Both write into one Outcome, which the tests compare with the
 * known contents of the samples. The last test feeds runs::SenderPairs directly, without a store.
 */
#include "runs/sender_enumeration.h"
#include "runs/folder_walk.h"
#include "store/store_error.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::SamplePath;

// Folder paths of every folder of a sample, as the tree page selects them when all are checked.
std::vector<std::string> AllFolderPaths(const std::string& sample) {
    // A plain session, closed before the enumeration starts, so it adds nothing to the close count
    // under test.
    auto session = store::CreateSession();
    session->OpenPstFile(SamplePath(sample), store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const auto paths = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder()).paths;
    session->CloseSession();
    return paths;
}

// Records what the enumeration reports; stops once `stopAfter` items were visited.
struct Recorder : runs::SenderEnumerationObserver {
    std::uint32_t stopAfter = UINT32_MAX;
    std::vector<std::string> rows;
    std::vector<std::string> subjects;
    std::uint32_t lastVisited = 0;

    // With stopAfter 2 this answers true at 0 and 1 visited items and false at 2, so a third item
    // must not be reached.
    bool KeepRunning() override { return lastVisited < stopAfter; }
    void OnNewSender(std::size_t row, const runs::SenderPair& sender) override {
        // Rows count from 0 and must arrive without gaps or repeats: a new row's number equals the
        // number of rows already held.
        EXPECT_EQ(row, rows.size());
        rows.push_back(sender.name + "|" + sender.address);
    }
    void OnItemVisited(std::uint32_t visited, const std::string& subject) override {
        // Visits count from 1 and run on across folders, so each call must be exactly one above
        // the last.
        EXPECT_EQ(visited, lastVisited + 1);
        lastVisited = visited;
        subjects.push_back(subject);
    }
};

// The engine's session, watched: counts how often the enumeration closes it.
class WatchedSession : public store::Session {
public:
    // The counter belongs to the caller and is held by reference, so it can still be read once the
    // session is gone; it must outlive the session.
    explicit WatchedSession(int& closes) : m_inner(store::CreateSession()), m_closes(closes) {}
    std::string MailClientVersion() const override { return m_inner->MailClientVersion(); }
    void OpenPstFile(const std::string& path, int format, const std::optional<std::string>& displayName,
                     const std::optional<std::string>& password, const std::optional<int>& encryption) override {
        m_inner->OpenPstFile(path, format, displayName, password, encryption);
    }
    void CloseSession() override {
        // Counted before the call is passed on, so a close that throws is counted too.
        ++m_closes;
        m_inner->CloseSession();
    }
    bool SessionIsOpen() const override { return m_inner->SessionIsOpen(); }
    void OpenProfile(const std::string& name, const std::optional<std::string>& password) override {
        m_inner->OpenProfile(name, password);
    }
    std::shared_ptr<store::ProfileList> ProfileList() const override { return m_inner->ProfileList(); }
    std::shared_ptr<store::StoreList> StoreList() const override { return m_inner->StoreList(); }
    std::shared_ptr<store::Folder> FindFolderByPath(const std::string& path) const override {
        return m_inner->FindFolderByPath(path);
    }

private:
    std::unique_ptr<store::Session> m_inner;
    int& m_closes;
};

struct Outcome {
    runs::EnumerationResult result;
    Recorder recorder;
    int closes = 0;
};

Outcome Enumerate(const runs::SenderSource& source, std::uint32_t stopAfter = UINT32_MAX) {
    Outcome run;
    run.recorder.stopAfter = stopAfter;
    // The lambda captures run by reference: the close counter and the recorder are filled in
    // place, in the Outcome that is returned.
    run.result = runs::EnumerateSenders([&] { return std::make_unique<WatchedSession>(run.closes); },
                                             source, run.recorder);
    return run;
}

// A pair is name and address together, so three names on one address make three rows from 16
// items, while three items with the same pair make one. The empty store must finish normally with
// nothing listed.
TEST(SenderEnumeration, ListsEachDistinctPairOnceInFirstSeenOrder) {
    struct Case {
        const char* sample;
        std::vector<std::string> rows;
        std::uint32_t items;
    };
    const Case cases[] = {
        {"aspose-source.pst",
         {"Saqib Razzaq|saqib.razzaq@xp.local", "Microsoft Office Outlook|saqib.razzaq@xp.local",
          "Microsoft Outlook|saqib.razzaq@xp.local"},
         16},
        {"javalibpst-dist-list.pst", {"Unknown|Unknown"}, 3},
        {"outlookpstrs-Empty.pst", {}, 0},
    };
    for (const Case& c : cases) {
        const Outcome run = Enumerate({SamplePath(c.sample), "", AllFolderPaths(c.sample)});
        EXPECT_EQ(run.result.end, runs::EnumerationEnd::Finished) << c.sample << ": " << run.result.failure;
        EXPECT_EQ(run.recorder.rows, c.rows) << c.sample;
        EXPECT_EQ(run.result.visited, c.items) << c.sample;
        EXPECT_EQ(run.closes, 1) << c.sample;
    }
}

TEST(SenderEnumeration, VisitsOnlyTheItemsDirectlyInTheSelectedFoldersInTheirOrder) {
    // Sent Items before Inbox; SubInbox (empty) and the other folders are not selected.
    const Outcome run = Enumerate({SamplePath("aspose-source.pst"), "",
                               {"\\\\Outlook\\Sent Items", "\\\\Outlook\\Inbox\\SubInbox", "\\\\Outlook\\Inbox"}});
    EXPECT_EQ(run.result.end, runs::EnumerationEnd::Finished);
    EXPECT_EQ(run.result.visited, 14u);
    // Asserted, because front() on an empty vector is undefined. Fourteen is six items in Sent
    // Items, none in SubInbox and eight in Inbox.
    ASSERT_EQ(run.recorder.subjects.size(), 14u);
    EXPECT_EQ(run.recorder.subjects.front(), "message 1");  // the first item of Sent Items
    EXPECT_EQ(run.recorder.rows.front(), "Saqib Razzaq|saqib.razzaq@xp.local");
}

// Stopping is an end state of its own, apart from Finished and Failed. The two visited items share
// one sender pair, so one row remains.
TEST(SenderEnumeration, StopsAfterTheItemInHandAndClosesItsSession) {
    const Outcome run = Enumerate({SamplePath("aspose-source.pst"), "", AllFolderPaths("aspose-source.pst")}, 2);
    EXPECT_EQ(run.result.end, runs::EnumerationEnd::Stopped);
    EXPECT_EQ(run.result.visited, 2u);
    EXPECT_EQ(run.recorder.rows, std::vector<std::string>{"Saqib Razzaq|saqib.razzaq@xp.local"});
    EXPECT_EQ(run.closes, 1);
}

TEST(SenderEnumeration, AFailureEndsItKeepsWhatWasFoundAndClosesTheSession) {
    struct Case {
        const char* what;
        runs::SenderSource source;
        std::size_t rowsKept;
    };
    // The first case shows that partial results survive: Calendar gives its one row before the
    // missing folder ends the run. The other four fail before any item is reached and keep no row.
    const Case cases[] = {
        {"missing folder after a good one",
         {SamplePath("aspose-source.pst"), "", {"\\\\Outlook\\Calendar", "\\\\Outlook\\Nope", "\\\\Outlook\\Inbox"}},
         1},
        {"password needed", {SamplePath("aspose-passwordprotectedPST.pst"), "", {"\\\\Personal folders\\Inbox"}}, 0},
        {"wrong password", {SamplePath("aspose-passwordprotectedPST.pst"), "nope", {"\\\\Personal folders\\Inbox"}}, 0},
        {"damaged file", {SamplePath("aspose-bad-header-crc.pst"), "", {"\\\\Outlook\\Inbox"}}, 0},
        {"no file", {SamplePath("no-such-file.pst"), "", {"\\\\Outlook\\Inbox"}}, 0},
    };
    for (const Case& c : cases) {
        const Outcome run = Enumerate(c.source);
        EXPECT_EQ(run.result.end, runs::EnumerationEnd::Failed) << c.what;
        EXPECT_FALSE(run.result.failure.empty()) << c.what;
        EXPECT_EQ(run.recorder.rows.size(), c.rowsKept) << c.what;
        // Holds even where opening the file failed: the session had been created, so it must be
        // closed once.
        EXPECT_EQ(run.closes, 1) << c.what;
    }
}

TEST(SenderEnumeration, OpensAProtectedSourceWithItsPassword) {
    const Outcome run = Enumerate({SamplePath("aspose-passwordprotectedPST.pst"), "Password1", {"\\\\Personal folders\\Inbox"}});
    EXPECT_EQ(run.result.end, runs::EnumerationEnd::Finished) << run.result.failure;
    EXPECT_EQ(run.result.visited, 4u);
}

// Calls EnumerateSenders directly, as no session ever exists whose closing could be counted. The
// exception must not leave the function: its message becomes the failure text.
TEST(SenderEnumeration, ASessionThatCannotBeCreatedFailsCleanly) {
    Recorder recorder;
    const auto result = runs::EnumerateSenders(
        []() -> std::unique_ptr<store::Session> { throw store::StoreError(store::kEngineNotAvailable, "no engine"); },
        {SamplePath("aspose-source.pst"), "", {"\\\\Outlook\\Inbox"}}, recorder);
    EXPECT_EQ(result.end, runs::EnumerationEnd::Failed);
    EXPECT_EQ(result.failure, "no engine");
}

TEST(SenderPairs, SamePairIgnoringOnlyTheCaseOfAToZ) {
    runs::SenderPairs pairs;
    EXPECT_TRUE(pairs.Add("Ann Lee", "Ann@Example.com"));
    EXPECT_FALSE(pairs.Add("ANN LEE", "ann@example.COM"));   // case of A to Z only
    EXPECT_TRUE(pairs.Add("Ann", "Ann@Example.com"));        // same address, other name
    EXPECT_TRUE(pairs.Add("Ann Lee", "Ann@Example.com "));   // a trailing blank counts
    EXPECT_TRUE(pairs.Add("\xC3\x89va", "eva@example.com"));  // "Éva"
    EXPECT_TRUE(pairs.Add("\xC3\xA9va", "eva@example.com"));  // "éva": not folded
    EXPECT_TRUE(pairs.Add("", ""));
    EXPECT_FALSE(pairs.Add("", ""));
    ASSERT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs.pairs()[0].name, "Ann Lee");  // the letters of the first item that gave it
    EXPECT_EQ(pairs.pairs()[0].address, "Ann@Example.com");
}

}  // namespace
