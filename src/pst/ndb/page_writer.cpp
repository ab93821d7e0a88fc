#include "pst/ndb/page_writer.h"

#include "pst/ndb/crc.h"
#include "pst/ndb/trailer.h"

namespace pst::ndb {

void sealPage(const WriteFormat& format, std::span<std::uint8_t> page, std::uint8_t pageType,
              Bid bid, std::uint16_t signature) {
    const std::size_t t = format.pageCrcSize();
    const auto trailer = page.subspan(t);
    trailer[0] = trailer[1] = pageType;
    writeTrailerTail(trailer, format.unicode, {signature, crc32(page.first(t)), bid});
}

}  // namespace pst::ndb
