#include "pst/ndb/trailer.h"

#include "pst/util/little_endian.h"

namespace pst::ndb {

TrailerTail readTrailerTail(std::span<const std::uint8_t> trailer, bool unicode) {
    const std::uint8_t* t = trailer.data();
    const std::uint32_t crc = util::le32(t + trailerCrcOffset(unicode));
    if (unicode) return {util::le16(t + 2), crc, util::le64(t + 8)};
    return {util::le16(t + 2), crc, util::le32(t + 4)};
}

void writeTrailerTail(std::span<std::uint8_t> trailer, bool unicode, const TrailerTail& tail) {
    util::putU16(trailer, 2, tail.signature);
    util::putU32(trailer, trailerCrcOffset(unicode), tail.crc);
    if (unicode) {
        util::putU64(trailer, 8, tail.bid);
    } else {
        util::putU32(trailer, 4, static_cast<std::uint32_t>(tail.bid));
    }
}

}  // namespace pst::ndb
