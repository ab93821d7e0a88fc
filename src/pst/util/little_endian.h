#pragma once
// Little-endian readers and writers over bytes, the engine's one way to lay out or read a number
// as the PST format stores it. Every checked read throws pst::Error(Corrupt) with the caller's
// description of what was being read; writes go into buffers the writer sized itself.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pst::util {

using Bytes = std::span<const std::uint8_t>;

// Throws pst::Error(Corrupt) naming `what` when [offset, offset + length) is not inside `bytes`.
void requireRange(Bytes bytes, std::size_t offset, std::size_t length, const std::string& what);

std::uint8_t readU8(Bytes bytes, std::size_t offset, const std::string& what);
std::uint16_t readU16(Bytes bytes, std::size_t offset, const std::string& what);
std::uint32_t readU32(Bytes bytes, std::size_t offset, const std::string& what);
std::uint64_t readU64(Bytes bytes, std::size_t offset, const std::string& what);

// Unchecked forms for callers that checked the whole range once.
inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

// Stores the low `bytes` bytes of `value` at `at`, least significant first.
inline void putLe(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void putU8(std::span<std::uint8_t> out, std::size_t at, std::uint8_t value) { out[at] = value; }
inline void putU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t value) { putLe(out, at, value, 2); }
inline void putU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t value) { putLe(out, at, value, 4); }
inline void putU64(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value) { putLe(out, at, value, 8); }

// Appends the low `bytes` bytes of `value`, least significant first.
inline void appendLe(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// "0x1A4": how the engine names offsets and identifiers in its messages.
std::string hex(std::uint64_t value);

}  // namespace pst::util
