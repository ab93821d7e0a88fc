// Printable text: controls and bytes that are not UTF-8 never reach the output raw, ordinary text
// prints as it is, and every escape reads back to the bytes it stands for.

#include "cli/printable_text.h"
#include "cli/folder_paths.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(PrintableText, EscapesWhatCouldDriveATerminalOrForgeALine) {
    const struct {
        std::string text, printed;
    } cases[] = {
        {"Inbox", "Inbox"},
        {"\\\\Outlook\\Inbox", "\\\\Outlook\\Inbox"},                // a backslash is no escape here
        {"Grüße, 日本, 😀, \xc2\xa0", "Grüße, 日本, 😀, \xc2\xa0"},  // UTF-8 and a no-break space
        {"\x1b[2J", "%1B[2J"},
        {"a\nb\rc\td\be\af", "a%0Ab%0Dc%09d%08e%07f"},
        {"a\0b"s, "a%00b"},
        {"\x7f", "%7F"},
        {"\xc2\x9b" "1m\xc2\x80", "%C2%9B1m%C2%80"},                 // C1 controls
        {"\xff\xfe", "%FF%FE"},
        {"a\xc3", "a%C3"},                                           // cut short
        {"\xc0\xaf", "%C0%AF"},                                      // overlong
        {"\xed\xa0\x80", "%ED%A0%80"},                               // a surrogate
        {"\xf4\x90\x80\x80", "%F4%90%80%80"},                        // past U+10FFFF
        {"\xe2\x82", "%E2%82"},
        {"100% sure, 50%, %zz, %4", "100% sure, 50%, %zz, %4"},     // a % that escapes nothing
        {"%41%1b", "%2541%251b"},                                    // a % that would
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::Printable(c.text), c.printed) << c.printed;
        EXPECT_EQ(cli::Unescaped(c.printed), c.text) << c.printed;
    }
}

TEST(PrintableText, AFolderNameKeepsItsBackslashesApartFromTheSeparators) {
    EXPECT_EQ(cli::PrintableFolderName("..\\b/..\\.."), "..%5Cb/..%5C..");
    EXPECT_EQ(cli::Unescaped("..%5cb/..%5C.."), "..\\b/..\\..");
    EXPECT_EQ(cli::PrintableFolderName("Sent Items"), "Sent Items");
}

// A path given on the command line reads as it prints, whichever case its escapes take.
TEST(PrintableText, APathGivenPrintsInOneForm) {
    EXPECT_EQ(cli::CanonicalPath("\\\\Outlook\\Inbox"), "\\\\Outlook\\Inbox");
    EXPECT_EQ(cli::CanonicalPath("\\\\Outlook\\a%5cb\\%1b%41"), "\\\\Outlook\\a%5Cb\\%1BA");
    EXPECT_EQ(cli::CanonicalPath("\\\\Outlook\\In\x1b" "box"), "\\\\Outlook\\In%1Bbox");
    EXPECT_EQ(cli::CanonicalPath(""), "");
}

}  // namespace
