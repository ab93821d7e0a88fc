// Output folder and file names: the time stamp in English whatever the locale, and the first
// free name of a mode.

#include "runs/output_naming.h"
#include "support/time_zone.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using ZoneGuard = test_support::InZone;

// std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2. timegm
// reads the fields as UTC whatever zone is in force, where mktime would apply the local one.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
    tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second;
    return timegm(&tm);
}

TEST(TimeStamp, TwelveHourClockWithEnglishMonthsInAnyLocale) {
    // Pinned to UTC so that the local time in the stamp equals the hours given to Utc.
    const ZoneGuard zone("UTC");
    // A German locale names March "Mär" under strftime; the stamp must not follow it.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Covers the turns of the twelve-hour clock: hour 0 is written 12 AM, hour 12 is 12 PM and
    // hour 14 is 02 PM.
    const struct {
        std::time_t when;
        const char* stamp;
    } cases[] = {
        {Utc(2026, 3, 3, 14, 5, 9), "Mar-03-2026(02-05-09-PM)"},
        {Utc(2026, 12, 31, 0, 0, 0), "Dec-31-2026(12-00-00-AM)"},
        {Utc(2026, 7, 4, 12, 30, 1), "Jul-04-2026(12-30-01-PM)"},
        {Utc(2026, 1, 9, 11, 59, 59), "Jan-09-2026(11-59-59-AM)"},
    };
    for (const auto& c : cases) EXPECT_EQ(runs::TimeStamp(c.when), c.stamp);
    // The locale is shared by the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(TimeStamp, IsLocalTime) {
    const ZoneGuard zone("Europe/Berlin");
    // Berlin is two hours ahead of UTC in July, so 10:00 UTC is stamped as noon.
    EXPECT_EQ(runs::TimeStamp(Utc(2026, 7, 1, 10, 0, 0)), "Jul-01-2026(12-00-00-PM)");
}

TEST(OutputFolder, OneSeparatorBetweenDestinationAndFolder) {
    const ZoneGuard zone("UTC");
    const auto when = Utc(2026, 3, 3, 14, 5, 9);
    EXPECT_EQ(runs::OutputFolderPath("/home/me", "SeparateFldBased_", when),
              "/home/me/SeparateFldBased_Mar-03-2026(02-05-09-PM)/");
    EXPECT_EQ(runs::OutputFolderPath("/home/me/", "SingleFldBased_", when),
              "/home/me/SingleFldBased_Mar-03-2026(02-05-09-PM)/");
    // The root is its own separator: adding another would start the path with two slashes.
    EXPECT_EQ(runs::OutputFolderPath("/", "DateRangeBased_", when), "/DateRangeBased_Mar-03-2026(02-05-09-PM)/");
}

class OutputNames : public ::testing::Test {
protected:
    // Ends in a slash because the expected paths are made by appending the file name directly.
    std::string Folder() const { return m_folder.path() + "/"; }
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next name is chosen.
    void Take(const std::string& name) const { std::ofstream(m_folder.file(name)) << "x"; }

    // GoogleTest makes a new fixture object for each test, so names taken in one test are free in
    // the next.
    test_support::ScratchFolder m_folder;
};

// Each step takes the name just returned and asks again: the bare name, then 0, then 2 because a
// directory holds 1. The display name is upper case and carries the same number as the file.
TEST_F(OutputNames, UnnumberedFirstThenFromZero) {
    auto name = runs::ChooseOutputName(Folder(), "SingleFldSplit");
    EXPECT_EQ(name.path, Folder() + "SingleFldSplit.pst");
    EXPECT_EQ(name.displayName, "TARNWELL_SINGLEFLDSPLIT");
    Take("SingleFldSplit.pst");
    name = runs::ChooseOutputName(Folder(), "SingleFldSplit");
    EXPECT_EQ(name.path, Folder() + "SingleFldSplit0.pst");
    EXPECT_EQ(name.displayName, "TARNWELL_SINGLEFLDSPLIT0");
    Take("SingleFldSplit0.pst");
    fs::create_directory(m_folder.file("SingleFldSplit1.pst"));  // a folder takes a name too
    EXPECT_EQ(runs::ChooseOutputName(Folder(), "SingleFldSplit").path, Folder() + "SingleFldSplit2.pst");
}

// With a starting number the bare name is not tried, even when free. The search only goes up: from
// 1, with 1 taken, it gives 2 although 0 is free.
TEST_F(OutputNames, NumberedFromTheGivenNumberUpwards) {
    EXPECT_EQ(runs::ChooseOutputName(Folder(), "SeparateFldSplit", 1u).displayName, "TARNWELL_SEPARATEFLDSPLIT1");
    Take("SeparateFldSplit1.pst");
    EXPECT_EQ(runs::ChooseOutputName(Folder(), "SeparateFldSplit", 1u).path, Folder() + "SeparateFldSplit2.pst");
    // Passing 0 differs from passing no number, which would have given the bare name here.
    EXPECT_EQ(runs::ChooseOutputName(Folder(), "SeparateFldSplit", 0u).path, Folder() + "SeparateFldSplit0.pst");
}

// A check that follows links would report this name as free, since the target does not exist; the
// link itself has to count.
TEST_F(OutputNames, ADanglingLinkTakesTheName) {
    fs::create_symlink(m_folder.file("nowhere"), m_folder.file("DateRangeBased.pst"));
    EXPECT_EQ(runs::ChooseOutputName(Folder(), "DateRangeBased").path, Folder() + "DateRangeBased0.pst");
}

}  // namespace
