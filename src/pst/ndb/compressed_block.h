#pragma once
// Compressed blocks of offline stores with 4 KiB pages: the block holds a zlib stream and its BBT
// entry the size of the data before compression. Inflating allocates exactly that size (at most
// 64 KiB) and throws pst::Error(Corrupt) naming the block when the stream is broken or inflates to
// anything but that size.

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/types.h"

namespace pst::ndb {

std::vector<std::uint8_t> inflateBlock(std::span<const std::uint8_t> compressed, const BlockEntry& entry);

}  // namespace pst::ndb
