#pragma once
// A data block taken over from a file that encodes its blocks otherwise than the new one: its
// stored bytes are decoded as the source encodes them and encoded as the new file does, and the
// CRC in its trailer is made anew over them. A split (whose outputs are not encoded unless asked)
// does this for every block it copies from an encoded store; the copying thread leaves it to the
// thread that writes the file out (OutputFile::writeRecoded).

#include <cstdint>
#include <span>

#include "pst/ndb/encoding.h"
#include "pst/ndb/types.h"

namespace pst::ndb {

struct BlockRecode {
    CryptMethod from = CryptMethod::None;
    Bid fromBid = 0;  // the key of the cyclic encoding
    CryptMethod to = CryptMethod::None;
    Bid toBid = 0;
    std::uint32_t storedSize = 0;  // the block's stored bytes, from its first byte
    std::uint32_t crcAt = 0;       // where its trailer's CRC lies, from its first byte
};

// In place: `block` starts at the block's first byte and runs past its trailer's CRC.
void recodeBlock(std::span<std::uint8_t> block, const BlockRecode& recode);

}  // namespace pst::ndb
