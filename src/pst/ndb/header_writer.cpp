#include "pst/ndb/header_writer.h"

#include <algorithm>
#include <span>

#include "pst/ndb/crc.h"
#include "pst/ndb/write_format.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

constexpr std::size_t kPartialCrcSize = 471;
constexpr std::size_t kFullCrcSize = 516;

// The offsets that move between the two variants.
struct HeaderLayout {
    std::size_t size, nextBid, nextPageBid, unique, nids, root, freeMaps, sentinel;
};
constexpr HeaderLayout kUnicodeLayout{564, 516, 32, 40, 44, 180, 256, 512};
constexpr HeaderLayout kAnsiLayout{512, 24, 28, 32, 36, 164, 204, 460};

// The root: ibFileEof, ibAMapLast, cbAMapFree, cbPMapFree, BREF of the NBT and BBT, fAMapValid.
void putRoot(std::span<std::uint8_t> out, std::size_t at, const Header& h) {
    const bool u = h.unicode;
    const std::size_t id = u ? 8 : 4;
    std::size_t p = at + 4;  // dwReserved
    for (const std::uint64_t value : {h.fileEof, h.lastAMap, h.amapFree, h.pmapFree,
                                      h.nbtRoot.bid, h.nbtRoot.ib, h.bbtRoot.bid, h.bbtRoot.ib}) {
        putId(out, p, value, u);
        p += id;
    }
    util::putU8(out, p, h.amapValid);
}

}  // namespace

std::vector<std::uint8_t> buildHeader(const Header& h) {
    const HeaderLayout& at = h.unicode ? kUnicodeLayout : kAnsiLayout;
    std::vector<std::uint8_t> out(at.size, 0);
    util::putU32(out, 0, kHeaderMagic);
    util::putU16(out, 8, h.ost ? kMagicClientOst : kMagicClientPst);
    util::putU16(out, 10, h.version);
    util::putU16(out, 12, h.clientVersion);
    util::putU8(out, 14, h.platformCreate);
    util::putU8(out, 15, h.platformAccess);
    putId(out, at.nextBid, h.nextBid, h.unicode);
    putId(out, at.nextPageBid, h.nextPageBid, h.unicode);
    util::putU32(out, at.unique, h.unique);
    for (std::size_t i = 0; i < h.nextNid.size(); ++i) util::putU32(out, at.nids + 4 * i, h.nextNid[i]);
    putRoot(out, at.root, h);
    // The header's own free maps are no longer used; they are filled with 0xFF.
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at.freeMaps), 256, std::uint8_t{0xFF});
    util::putU8(out, at.sentinel, 0x80);
    util::putU8(out, at.sentinel + 1, h.cryptMethod);

    const std::span<const std::uint8_t> bytes(out);
    util::putU32(out, 4, crc32(bytes.subspan(8, kPartialCrcSize)));
    if (h.unicode) util::putU32(out, 524, crc32(bytes.subspan(8, kFullCrcSize)));
    return out;
}

}  // namespace pst::ndb
