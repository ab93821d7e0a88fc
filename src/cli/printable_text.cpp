#include "cli/printable_text.h"

#include <cstdint>
#include <optional>

namespace cli {
namespace {

bool InRange(std::string_view text, std::size_t at, std::uint8_t low, std::uint8_t high) {
    if (at >= text.size()) return false;
    const auto byte = static_cast<std::uint8_t>(text[at]);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 character at `at`, 0 when the bytes there are none: no
// overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    const auto tail = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            if (!InRange(text, at + i, 0x80, 0xBF)) return false;
        return true;
    };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1, 1) ? 2 : 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (lead >= 0xE0 && lead <= 0xEF) return InRange(text, at + 1, low, high) && tail(2, 2) ? 3 : 0;
    if (lead >= 0xF0 && lead <= 0xF4) return InRange(text, at + 1, low, high) && tail(2, 3) ? 4 : 0;
    return 0;
}

bool IsControl(std::string_view character) {
    const auto first = static_cast<std::uint8_t>(character[0]);
    if (character.size() == 1) return first < 0x20 || first == 0x7F;
    return first == 0xC2 && static_cast<std::uint8_t>(character[1]) <= 0x9F;  // U+0080..U+009F
}

std::optional<std::uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

// The byte that "%" and two hex digits at `at` stand for; nothing when there is no such escape.
std::optional<std::uint8_t> EscapedByte(std::string_view text, std::size_t at) {
    if (text[at] != '%' || at + 3 > text.size()) return std::nullopt;
    const auto high = HexDigit(text[at + 1]), low = HexDigit(text[at + 2]);
    if (!high || !low) return std::nullopt;
    return static_cast<std::uint8_t>(*high << 4 | *low);
}

void AppendEscape(std::string& out, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

std::string Escape(std::string_view text, bool inFolderName) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        const auto character = text.substr(at, length == 0 ? 1 : length);
        const bool escaped = length == 0 || IsControl(character) || (inFolderName && character == "\\") ||
                             EscapedByte(text, at).has_value();
        if (!escaped) {
            out += character;
        } else {
            for (const char byte : character) AppendEscape(out, static_cast<std::uint8_t>(byte));
        }
        at += character.size();
    }
    return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Escape(text, false); }

std::string PrintableFolderName(std::string_view name) { return Escape(name, true); }

std::string Unescaped(std::string_view printable) {
    std::string bytes;
    bytes.reserve(printable.size());
    for (std::size_t at = 0; at < printable.size(); ++at) {
        if (const auto byte = EscapedByte(printable, at)) {
            bytes += static_cast<char>(*byte);
            at += 2;
        } else {
            bytes += printable[at];
        }
    }
    return bytes;
}

}  // namespace cli
