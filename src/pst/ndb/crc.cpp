#include "pst/ndb/crc.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace pst::ndb {

// zlib inverts the value before and after; inverting around its call leaves the plain CRC. Every
// block and page of a file passes through here, and zlib's is faster than a table of our own.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t initial) {
    uLong crc = ~initial & 0xFFFFFFFFu;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const auto step = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        crc = ::crc32(crc, p, step);
        p += step;
        left -= step;
    }
    return static_cast<std::uint32_t>(~crc & 0xFFFFFFFFu);
}

}  // namespace pst::ndb
