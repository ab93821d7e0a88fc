#include "pst/ndb/trailer.h"

#include "pst/util/little_endian.h"

namespace pst::ndb {

TrailerTail readTrailerTail(std::span<const std::uint8_t> trailer, bool unicode) {
    const std::uint8_t* t = trailer.data();
    if (unicode) return {util::le16(t + 2), util::le32(t + 4), util::le64(t + 8)};
    return {util::le16(t + 2), util::le32(t + 8), util::le32(t + 4)};
}

void writeTrailerTail(std::span<std::uint8_t> trailer, bool unicode, const TrailerTail& tail) {
    util::putU16(trailer, 2, tail.signature);
    if (unicode) {
        util::putU32(trailer, 4, tail.crc);
        util::putU64(trailer, 8, tail.bid);
    } else {
        util::putU32(trailer, 4, static_cast<std::uint32_t>(tail.bid));
        util::putU32(trailer, 8, tail.crc);
    }
}

}  // namespace pst::ndb
