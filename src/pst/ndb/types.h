#pragma once
// The identifiers and references of the NDB: NIDs name nodes, BIDs name blocks and pages, and a
// BREF pairs a BID with the file offset where it is stored.

#include <cstdint>

namespace pst::ndb {

using Nid = std::uint32_t;
using Bid = std::uint64_t;

// The low five bits of a NID say what kind of node it is.
enum class NidType : std::uint8_t {
    Hid = 0x00,
    Internal = 0x01,
    NormalFolder = 0x02,
    SearchFolder = 0x03,
    NormalMessage = 0x04,
    Attachment = 0x05,
    SearchUpdateQueue = 0x06,
    SearchCriteriaObject = 0x07,
    AssocMessage = 0x08,
    ContentsTableIndex = 0x0A,
    ReceiveFolderTable = 0x0B,
    OutgoingQueueTable = 0x0C,
    HierarchyTable = 0x0D,
    ContentsTable = 0x0E,
    AssocContentsTable = 0x0F,
    SearchContentsTable = 0x10,
    AttachmentTable = 0x11,
    RecipientTable = 0x12,
    SearchTableIndex = 0x13,
    Ltp = 0x1F,
};

constexpr NidType nidType(Nid nid) { return static_cast<NidType>(nid & 0x1F); }
constexpr Nid nidIndex(Nid nid) { return nid >> 5; }
constexpr Nid makeNid(NidType type, Nid index) { return (index << 5) | static_cast<Nid>(type); }

// Well-known nodes every store has.
inline constexpr Nid kNidMessageStore = 0x21;
inline constexpr Nid kNidNameToIdMap = 0x61;
inline constexpr Nid kNidRootFolder = 0x122;

// Bit 1 of a BID marks an internal block (XBLOCK, XXBLOCK, SLBLOCK, SIBLOCK); bit 0 is reserved
// and ignored when looking a block up.
constexpr bool bidIsInternal(Bid bid) { return (bid & 0x2) != 0; }
constexpr Bid bidKey(Bid bid) { return bid & ~Bid{1}; }

struct Bref {
    Bid bid = 0;
    std::uint64_t ib = 0;  // file offset
};

// A leaf entry of the BBT: where a block is stored, its size without trailer, its reference count.
// The 4 KiB layout adds the size of the data before it was compressed (0 in the other layouts).
struct BlockEntry {
    Bid bid = 0;
    std::uint64_t offset = 0;
    std::uint16_t size = 0;
    std::uint16_t refCount = 0;
    std::uint16_t inflatedSize = 0;

    bool compressed() const { return inflatedSize != 0 && inflatedSize != size; }
};

// A leaf entry of the NBT.
struct NodeEntry {
    Nid nid = 0;
    Bid dataBid = 0;
    Bid subnodeBid = 0;
    Nid parentNid = 0;
};

// A leaf entry of an SLBLOCK.
struct SubnodeEntry {
    Nid nid = 0;
    Bid dataBid = 0;
    Bid subnodeBid = 0;
};

}  // namespace pst::ndb
