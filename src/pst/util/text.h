#pragma once
// Text conversions between UTF-8, the engine's one text encoding, and what PST files store.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pst::util {

// UTF-16LE to UTF-8. Unpaired surrogates become U+FFFD; an odd trailing byte is dropped.
std::string utf16leToUtf8(std::span<const std::uint8_t> bytes);

// Windows code page 1252 to UTF-8 (the code page of ANSI stores' 8-bit strings).
std::string cp1252ToUtf8(std::span<const std::uint8_t> bytes);

// UTF-8 to UTF-16LE, as PT_UNICODE values are stored. Invalid UTF-8 becomes U+FFFD.
std::vector<std::uint8_t> utf8ToUtf16le(std::string_view utf8);

void appendUtf8(std::string& out, char32_t codePoint);

// Decodes the UTF-8 character at `at` and moves `at` past it. A malformed sequence (cut short,
// overlong, a surrogate or past U+10FFFF) gives nothing and moves past its first byte only.
std::optional<char32_t> decodeUtf8(std::string_view utf8, std::size_t& at);

}  // namespace pst::util
