#pragma once
// The file header: the first 512 bytes (ANSI) or 564 bytes (Unicode) of a PST or OST file. It names
// the format, the block encoding and the roots of both B-trees. Offline stores of the newer layout
// (version 36) keep the Unicode header but use 4 KiB pages and larger, possibly compressed blocks.

#include <array>
#include <cstdint>
#include <span>

#include "pst/ndb/types.h"

namespace pst::ndb {

inline constexpr std::uint32_t kHeaderMagic = 0x4E444221;  // "!BDN"
inline constexpr std::uint16_t kMagicClientPst = 0x4D53;   // "SM"
inline constexpr std::uint16_t kMagicClientOst = 0x4F53;   // "SO"
inline constexpr std::size_t kHeaderReadSize = 564;         // enough for either variant

struct Header {
    bool unicode = true;
    bool ost = false;
    bool largePages = false;          // 4 KiB pages, blocks up to 64 KiB, compressed blocks
    std::uint16_t version = 0;        // wVer
    std::uint16_t clientVersion = 0;  // wVerClient
    std::uint8_t platformCreate = 0;
    std::uint8_t platformAccess = 0;
    std::uint64_t nextBid = 0;        // bidNextB (Unicode) / bidNextB (ANSI)
    std::uint64_t nextPageBid = 0;    // bidNextP
    std::uint32_t unique = 0;         // dwUnique
    std::array<Nid, 32> nextNid{};    // rgnid
    std::uint64_t fileEof = 0;        // ibFileEof
    std::uint64_t lastAMap = 0;       // ibAMapLast
    std::uint64_t amapFree = 0;       // cbAMapFree
    std::uint64_t pmapFree = 0;       // cbPMapFree
    Bref nbtRoot;                     // root page of the node B-tree
    Bref bbtRoot;                     // root page of the block B-tree
    std::uint8_t amapValid = 0;       // fAMapValid
    std::uint8_t cryptMethod = 0;     // bCryptMethod: 0 none, 1 permutation, 2 cyclic
};

// Parses and checks a header read from the start of the file (at least the bytes the variant
// needs). Throws pst::Error: NotPst without the magic or with an unknown version, Corrupt when a
// CRC fails ("the header fails its check"), Unsupported for an unknown block encoding.
Header parseHeader(std::span<const std::uint8_t> bytes);

}  // namespace pst::ndb
