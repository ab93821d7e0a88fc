#include "pst/ndb/page.h"

#include "pst/error.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/trailer.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

using util::hex;
using util::le16;
using util::le32;
using util::le64;

struct Layout {
    std::size_t pageSize;
    std::size_t dataSize;     // bytes covered by the CRC
    std::size_t entryArea;    // bytes available to entries
    std::size_t countsAt;     // cEnt, cEntMax, cbEnt, cLevel
    std::size_t countWidth;   // of cEnt and cEntMax
    std::size_t idWidth;      // of keys, BIDs and offsets
    std::size_t branchSize;   // BTENTRY
    std::size_t blockSize;    // BBTENTRY
    std::size_t nodeSize;     // NBTENTRY
};

constexpr Layout kUnicode{kBTreePageSize, 496, 488, 488, 1, 8, 24, 24, 32};
constexpr Layout kAnsi{kBTreePageSize, 500, 496, 496, 1, 4, 12, 12, 16};
constexpr Layout kLarge{kLargePageSize, 4072, 4056, 4056, 2, 8, 24, 24, 32};

const Layout& layoutOf(PageLayout layout) {
    return layout == PageLayout::Large ? kLarge : layout == PageLayout::Unicode ? kUnicode : kAnsi;
}

const char* treeName(PageType type) {
    return type == PageType::BlockBTree ? "block B-tree" : type == PageType::NodeBTree ? "node B-tree" : "map";
}

std::string pageName(PageType type, Bref ref) {
    return std::string("page ") + hex(ref.bid) + " at offset " + hex(ref.ib) + " (" + treeName(type) + ")";
}

[[noreturn]] void damaged(PageType type, Bref ref, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: " + pageName(type, ref) + " " + problem);
}

void checkTrailer(std::span<const std::uint8_t> page, const Layout& layout, PageType type, Bref ref) {
    const auto trailer = page.subspan(layout.dataSize);
    const auto ptype = static_cast<PageType>(trailer[0]);
    if (ptype != type || trailer[1] != trailer[0]) damaged(type, ref, "is not a page of that kind");
    const TrailerTail tail = readTrailerTail(trailer, layout.idWidth == 8);
    if (tail.bid != ref.bid) damaged(type, ref, "names another page (" + hex(tail.bid) + ")");
    if (tail.crc != crc32(page.first(layout.dataSize))) damaged(type, ref, "fails its CRC");
    if (tail.signature != blockSignature(ref.ib, ref.bid)) damaged(type, ref, "fails its signature");
}

Bref readBref(const std::uint8_t* p, bool unicode) {
    return unicode ? Bref{le64(p), le64(p + 8)} : Bref{le32(p), le32(p + 4)};
}

// The 4 KiB layout puts the inflated size of a block between its size and its reference count.
void parseEntry(BTreePage& out, const std::uint8_t* e, PageLayout pageLayout, PageType type) {
    const bool unicode = pageLayout != PageLayout::Ansi;
    const std::size_t w = unicode ? 8 : 4;  // width of keys, BIDs and offsets
    auto wide = [unicode](const std::uint8_t* p) -> std::uint64_t { return unicode ? le64(p) : le32(p); };
    if (out.level > 0) {
        out.branches.push_back({wide(e), readBref(e + w, unicode)});
    } else if (type == PageType::BlockBTree && pageLayout == PageLayout::Large) {
        const Bref ref = readBref(e, unicode);
        out.blocks.push_back({ref.bid, ref.ib, le16(e + 16), le16(e + 20), le16(e + 18)});
    } else if (type == PageType::BlockBTree) {
        const Bref ref = readBref(e, unicode);
        out.blocks.push_back({ref.bid, ref.ib, le16(e + 2 * w), le16(e + 2 * w + 2)});
    } else {
        out.nodes.push_back({static_cast<Nid>(wide(e)), wide(e + w), wide(e + 2 * w), le32(e + 3 * w)});
    }
}

}  // namespace

BTreePage parseBTreePage(std::span<const std::uint8_t> page, PageLayout pageLayout, PageType type, Bref ref) {
    const Layout& layout = layoutOf(pageLayout);
    if (page.size() != layout.pageSize) damaged(type, ref, "is cut short");
    checkTrailer(page, layout, type, ref);
    const std::uint8_t* counts = page.data() + layout.countsAt;
    const bool wideCounts = layout.countWidth == 2;
    const std::size_t count = wideCounts ? le16(counts) : counts[0];
    const std::size_t maxCount = wideCounts ? le16(counts + 2) : counts[1];
    const std::size_t entrySize = counts[2 * layout.countWidth];

    BTreePage out;
    out.level = counts[2 * layout.countWidth + 1];
    const std::size_t needed = out.level > 0 ? layout.branchSize
                               : type == PageType::BlockBTree ? layout.blockSize
                                                              : layout.nodeSize;
    if (entrySize < needed || count > maxCount || count * entrySize > layout.entryArea) {
        damaged(type, ref, "has an impossible entry count or size");
    }
    for (std::size_t i = 0; i < count; ++i) {
        parseEntry(out, page.data() + i * entrySize, pageLayout, type);
    }
    return out;
}

void writePageTrailer(std::span<std::uint8_t> page, PageLayout pageLayout, PageType type, Bref ref) {
    const Layout& layout = layoutOf(pageLayout);
    const auto trailer = page.subspan(layout.dataSize);
    trailer[0] = trailer[1] = static_cast<std::uint8_t>(type);
    writeTrailerTail(trailer, layout.idWidth == 8,
                     {blockSignature(ref.ib, ref.bid), crc32(page.first(layout.dataSize)), ref.bid});
}

}  // namespace pst::ndb
