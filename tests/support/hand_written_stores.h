#pragma once
// What the tests that write node databases by hand share: patterned bytes, a raw look at pages,
// and a message store PC so that independent readers get past the store.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pst/ltp/pc_builder.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/file_writer.h"

namespace test_support {

// Bytes that differ from block to block, so that a block read from the wrong place shows.
inline std::vector<std::uint8_t> patterned(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> out(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& b : out) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return out;
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The page type of the 512-byte page at `ib`, or 0 when its trailer or CRC is wrong.
inline std::uint8_t checkedPageType(const std::vector<std::uint8_t>& file, std::uint64_t ib, bool unicode) {
    const std::size_t t = unicode ? 496 : 500;
    if (ib + 512 > file.size()) return 0;
    const std::uint8_t* page = file.data() + ib;
    if (page[t] != page[t + 1]) return 0;
    const std::uint32_t stored = le32(file, ib + t + (unicode ? 4 : 8));
    const std::uint32_t crc = pst::ndb::crc32(std::span<const std::uint8_t>(page, t));
    return stored == crc ? page[t] : 0;
}

// PidTagDisplayName, PidTagValidFolderMask and PidTagPstPassword: what pffinfo shows of a store.
constexpr std::uint32_t kPasswordCheck = 0x11A89DA7;
inline void putStoreNode(pst::ndb::FileWriter& writer) {
    pst::ltp::PropertyContextBuilder pc(writer.format().unicode);
    pc.setUnicode(0x3001, "Writer test");
    pc.setInt32(0x35DF, 0x89);
    pc.setInt32(0x67FF, static_cast<std::int32_t>(kPasswordCheck));
    writer.putNode(pst::ndb::kNidMessageStore, writer.writeNode(pc.build()), 0);
}

}  // namespace test_support
