#include "store/text_compare.h"

#include "pst/util/text.h"

namespace store {
namespace {

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;              // Latin-1
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;                 // Latin Extended-A
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;              // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                            // Cyrillic
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const auto c = pst::util::decodeUtf8(text, at);
        if (c && Lower(*c) != *c)
            pst::util::appendUtf8(out, Lower(*c));
        else
            out.append(text.substr(start, at - start));  // unchanged bytes, malformed ones too
    }
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

}  // namespace store
