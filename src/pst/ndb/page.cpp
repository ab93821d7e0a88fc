#include "pst/ndb/page.h"

#include "pst/error.h"
#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

using util::hex;
using util::le16;
using util::le32;
using util::le64;

struct Layout {
    std::size_t dataSize;     // bytes covered by the CRC
    std::size_t entryArea;    // bytes available to entries
    std::size_t countsAt;     // cEnt, cEntMax, cbEnt, cLevel
    std::size_t branchSize;   // BTENTRY
    std::size_t blockSize;    // BBTENTRY
    std::size_t nodeSize;     // NBTENTRY
};

constexpr Layout kUnicode{496, 488, 488, 24, 24, 32};
constexpr Layout kAnsi{500, 496, 496, 12, 12, 16};

const char* treeName(PageType type) {
    return type == PageType::BlockBTree ? "block B-tree" : type == PageType::NodeBTree ? "node B-tree" : "map";
}

std::string pageName(PageType type, Bref ref) {
    return std::string("page ") + hex(ref.bid) + " at offset " + hex(ref.ib) + " (" + treeName(type) + ")";
}

[[noreturn]] void damaged(PageType type, Bref ref, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: " + pageName(type, ref) + " " + problem);
}

void checkTrailer(std::span<const std::uint8_t> page, bool unicode, PageType type, Bref ref) {
    const Layout& layout = unicode ? kUnicode : kAnsi;
    const std::uint8_t* t = page.data() + layout.dataSize;
    const auto ptype = static_cast<PageType>(t[0]);
    if (ptype != type || t[1] != t[0]) damaged(type, ref, "is not a page of that kind");
    const std::uint16_t signature = le16(t + 2);
    const std::uint32_t crc = unicode ? le32(t + 4) : le32(t + 8);
    const std::uint64_t bid = unicode ? le64(t + 8) : le32(t + 4);
    if (bid != ref.bid) damaged(type, ref, "names another page (" + hex(bid) + ")");
    if (crc != crc32(page.first(layout.dataSize))) damaged(type, ref, "fails its CRC");
    if (signature != blockSignature(ref.ib, ref.bid)) damaged(type, ref, "fails its signature");
}

Bref readBref(const std::uint8_t* p, bool unicode) {
    return unicode ? Bref{le64(p), le64(p + 8)} : Bref{le32(p), le32(p + 4)};
}

void parseEntry(BTreePage& out, const std::uint8_t* e, bool unicode, PageType type) {
    const std::size_t w = unicode ? 8 : 4;  // width of keys, BIDs and offsets
    auto wide = [unicode](const std::uint8_t* p) -> std::uint64_t { return unicode ? le64(p) : le32(p); };
    if (out.level > 0) {
        out.branches.push_back({wide(e), readBref(e + w, unicode)});
    } else if (type == PageType::BlockBTree) {
        const Bref ref = readBref(e, unicode);
        out.blocks.push_back({ref.bid, ref.ib, le16(e + 2 * w), le16(e + 2 * w + 2)});
    } else {
        out.nodes.push_back({static_cast<Nid>(wide(e)), wide(e + w), wide(e + 2 * w), le32(e + 3 * w)});
    }
}

}  // namespace

BTreePage parseBTreePage(std::span<const std::uint8_t> page, bool unicode, PageType type, Bref ref) {
    if (page.size() != kBTreePageSize) damaged(type, ref, "is cut short");
    checkTrailer(page, unicode, type, ref);
    const Layout& layout = unicode ? kUnicode : kAnsi;
    const std::uint8_t* counts = page.data() + layout.countsAt;
    const std::size_t count = counts[0];
    const std::size_t maxCount = counts[1];
    const std::size_t entrySize = counts[2];

    BTreePage out;
    out.level = counts[3];
    const std::size_t needed = out.level > 0 ? layout.branchSize
                               : type == PageType::BlockBTree ? layout.blockSize
                                                              : layout.nodeSize;
    if (entrySize < needed || count > maxCount || count * entrySize > layout.entryArea) {
        damaged(type, ref, "has an impossible entry count or size");
    }
    for (std::size_t i = 0; i < count; ++i) {
        parseEntry(out, page.data() + i * entrySize, unicode, type);
    }
    return out;
}

void writePageTrailer(std::span<std::uint8_t> page, bool unicode, PageType type, Bref ref) {
    const Layout& layout = unicode ? kUnicode : kAnsi;
    const std::size_t t = layout.dataSize;
    page[t] = page[t + 1] = static_cast<std::uint8_t>(type);
    util::putU16(page, t + 2, blockSignature(ref.ib, ref.bid));
    const std::uint32_t crc = crc32(page.first(layout.dataSize));
    if (unicode) {
        util::putU32(page, t + 4, crc);
        util::putU64(page, t + 8, ref.bid);
    } else {
        util::putU32(page, t + 4, static_cast<std::uint32_t>(ref.bid));
        util::putU32(page, t + 8, crc);
    }
}

}  // namespace pst::ndb
