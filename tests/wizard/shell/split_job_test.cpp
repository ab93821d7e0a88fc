/*
 * Checks that a fresh SplitJob is blank with no split mode chosen, and that theApp() hands out one
 * object whose job keeps what is written to it.
 */
#include "wizard/shell/quoravel_app.h"

#include <gtest/gtest.h>

using namespace wizard;

TEST(SplitJob, StartsEmpty) {
    const SplitJob job;
    EXPECT_TRUE(job.m_strSourceSize.empty());
    EXPECT_EQ(job.m_nTotalMails, 0);
    EXPECT_TRUE(job.m_strSourcePath.empty());
    EXPECT_TRUE(job.m_strSourcePassword.empty());
    EXPECT_EQ(job.m_nStoreKind, 0);
    EXPECT_EQ(job.m_pDateRangeList, nullptr);
    EXPECT_TRUE(job.m_arrFolderEntries.empty());
    EXPECT_TRUE(job.m_arrProfileNames.empty());
    EXPECT_TRUE(job.m_arrSelectedFolders.empty());
    EXPECT_TRUE(job.m_arrSelectedSenderAddresses.empty());
    EXPECT_TRUE(job.m_strDefaultProfile.empty());
    EXPECT_EQ(job.m_nSplitMode, runs::kSplitNotChosen);
}

TEST(SplitJob, OwnedByTheOneApplicationObject) {
    EXPECT_EQ(&theApp(), &theApp());
    theApp().m_job.m_nSplitMode = runs::kSplitByDate;
    EXPECT_EQ(theApp().m_job.m_nSplitMode, runs::kSplitByDate);
    // The application object outlives this test, so its job is made blank again for whatever runs
    // later in the process.
    theApp().m_job = SplitJob{};
}
