#include "pst/ndb/block_recode.h"

#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

void recodeBlock(std::span<std::uint8_t> block, const BlockRecode& recode) {
    const auto stored = block.first(recode.storedSize);
    decodeBlock(stored, recode.from, recode.fromBid);
    encodeBlock(stored, recode.to, recode.toBid);
    util::putU32(block, recode.crcAt, crc32(stored));
}

}  // namespace pst::ndb
