#include "pst/ndb/page_writer.h"

#include "pst/util/little_endian.h"
#include "pst/ndb/crc.h"

namespace pst::ndb {

void sealPage(const WriteFormat& format, std::span<std::uint8_t> page, std::uint8_t pageType,
              Bid bid, std::uint16_t signature) {
    const std::size_t t = format.pageCrcSize();
    const std::uint32_t crc = crc32(page.first(t));
    util::putU8(page, t, pageType);
    util::putU8(page, t + 1, pageType);
    util::putU16(page, t + 2, signature);
    if (format.unicode) {
        util::putU32(page, t + 4, crc);
        util::putU64(page, t + 8, bid);
    } else {
        util::putU32(page, t + 4, static_cast<std::uint32_t>(bid));
        util::putU32(page, t + 8, crc);
    }
}

}  // namespace pst::ndb
