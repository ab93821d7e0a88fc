// The mail profiles: the fresh machine's "Outlook", files attached to a profile, and the
// session's view of them.

#include "store/profile_registry.h"
#include "store/pst_session.h"
#include "store/store_error.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class Profiles : public ::testing::Test {
protected:
    std::string ReadAll() const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const auto bytes = test_support::ReadBytes(entry.path().string());
            all.append(bytes.begin(), bytes.end());
        }
        return all;
    }

    test_support::ScratchFolder scratch_;
    fs::path folder_ = scratch_.file("profiles");  // the registry's folder, not made yet
};

TEST_F(Profiles, AFreshMachineHasOnlyOutlookPreferredAndReadingWritesNothing) {
    const store::ProfileRegistry registry(folder_);
    EXPECT_EQ(registry.Names(), std::vector<std::string>{"Outlook"});
    EXPECT_EQ(registry.Preferred(), "Outlook");
    EXPECT_TRUE(registry.AttachedFiles("Outlook").empty());
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(Profiles, AttachedFilesAreListedOnceAndOddNamesStayInsideTheFolder) {
    const store::ProfileRegistry registry(folder_);
    registry.Attach("Outlook", {"/data/a.pst", "A\tfile", 2});
    registry.Attach("Outlook", {"/data/b.pst", "B", 3});
    registry.Attach("Outlook", {"/data/a.pst", "A again", 2});
    const auto files = registry.AttachedFiles("Outlook");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "/data/b.pst");
    EXPECT_EQ(files[1].displayName, "A again");
    EXPECT_EQ(files[1].format, 2);

    const std::string odd = "../Work/50% done";
    registry.Attach(odd, {"/data/c.pst", "C", 2});
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"../Work/50% done", "Outlook"}));
    EXPECT_EQ(registry.AttachedFiles(odd).at(0).path, "/data/c.pst");
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "Work"));
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    EXPECT_THROW(registry.Attach("Outlook", {"/data/x\n1\tevil\t/y", "X", 2}), store::StoreError);
}

TEST_F(Profiles, PreferredIsTheNamedProfileWhileItExists) {
    const store::ProfileRegistry registry(folder_);
    registry.Attach("Work", {"/data/w.pst", "W", 2});
    EXPECT_EQ(registry.Preferred(), "Work");  // the only profile there is
    registry.Attach("Outlook", {"/data/o.pst", "O", 2});
    EXPECT_EQ(registry.Preferred(), "Outlook");
    std::ofstream(folder_ / "preferred") << "Work\n";
    EXPECT_EQ(registry.Preferred(), "Work");
    std::ofstream(folder_ / "preferred") << "Gone\n";
    EXPECT_EQ(registry.Preferred(), "Outlook");
}

TEST_F(Profiles, TheSessionListsProfilesAndAttachesWithoutKeepingThePassword) {
    store::PstSession session{store::ProfileRegistry(folder_)};
    const auto profiles = session.ProfileList();
    ASSERT_EQ(profiles->ProfileCount(), 1u);
    EXPECT_EQ(profiles->ProfileNameAt(1), "Outlook");
    EXPECT_EQ(profiles->PreferredProfile(), "Outlook");
    EXPECT_THROW(profiles->ProfileNameAt(0), store::StoreError);
    EXPECT_THROW(profiles->ProfileNameAt(2), store::StoreError);

    const auto sample = test_support::SamplePath("aspose-passwordprotectedPST.pst");
    EXPECT_THROW(session.StoreList()->AttachPstFile(sample, 2, "X"), store::StoreError);  // no profile
    EXPECT_THROW(session.OpenProfile("Nope", std::nullopt), store::StoreError);
    session.OpenProfile("Outlook", std::nullopt);
    EXPECT_THROW(session.StoreList()->AttachPstFileWithPassword(sample, 2, "Protected", "wrong"),
                 store::StoreError);
    session.StoreList()->AttachPstFileWithPassword(sample, 2, "Protected", "Password1");
    EXPECT_THROW(session.StoreList()->AttachPstFile(sample + ".missing", 2, "X"), store::StoreError);

    const auto files = store::ProfileRegistry(folder_).AttachedFiles("Outlook");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, sample);
    EXPECT_EQ(files[0].displayName, "Protected");
    EXPECT_EQ(ReadAll().find("Password1"), std::string::npos);
}

TEST_F(Profiles, TheRegistryFolderCanBeMovedByTheEnvironment) {
    ::setenv("QUORAVEL_PROFILE_DIR", folder_.c_str(), 1);
    EXPECT_EQ(store::ProfileRegistry::DefaultFolder(), folder_);
    ::unsetenv("QUORAVEL_PROFILE_DIR");
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(store::ProfileRegistry::DefaultFolder(), fs::path("/somewhere/config/quoravel-profiles"));
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
