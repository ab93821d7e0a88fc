// The engine's one UTF-8 decoder: what it takes as a character, and how far it moves past what
// it does not.

#include "pst/util/text.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeUtf8, TakesWholeCharactersAndOneByteOfAnythingMalformed) {
    struct Case {
        std::string text;
        std::optional<char32_t> decoded;
        std::size_t moved;
    };
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9", U'\u00E9', 2},
        {"\xE2\x82\xAC", U'\u20AC', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xC3", std::nullopt, 1},              // cut short
        {"\xC3" "A", std::nullopt, 1},          // no continuation byte
        {"\xC1\x81", std::nullopt, 1},          // overlong 'A'
        {"\xED\xA0\x80", std::nullopt, 1},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 1},  // past U+10FFFF
        {"\x80", std::nullopt, 1},              // a continuation byte first
    };
    for (const auto& c : cases) {
        std::size_t at = 0;
        EXPECT_EQ(pst::util::decodeUtf8(c.text, at), c.decoded) << c.text;
        EXPECT_EQ(at, c.moved) << c.text;
    }
}

TEST(Utf8ToUtf16le, ReplacesWhatIsMalformedAndPairsWhatIsPastTheBmp) {
    EXPECT_EQ(pst::util::utf8ToUtf16le("a\xC3\xA9\xFF\xF0\x9F\x98\x80"),
              (std::vector<std::uint8_t>{'a', 0, 0xE9, 0, 0xFD, 0xFF, 0x3D, 0xD8, 0x00, 0xDE}));
}

}  // namespace
