#pragma once
// The trailer every 512-byte page ends with: page type (twice), then the signature, the CRC of
// the page data and the page's BID laid out as in every trailer (pst/ndb/trailer.h).

#include <cstdint>
#include <span>

#include "pst/ndb/types.h"
#include "pst/ndb/write_format.h"

namespace pst::ndb {

// Fills the trailer of `page` (kPageSize bytes); the CRC covers everything before the trailer.
void sealPage(const WriteFormat& format, std::span<std::uint8_t> page, std::uint8_t pageType,
              Bid bid, std::uint16_t signature);

}  // namespace pst::ndb
