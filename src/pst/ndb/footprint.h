#pragma once
// What writes still to come take in a file, at most: the bytes of their blocks (each with its
// trailer and padding, the data and subnode trees over them included), how many blocks that is
// (each one an entry of the block B-tree at close) and how many nodes (each one an entry of the
// node B-tree). These are bounds, never estimates: a file refuses a write by them, so they must
// not fall short of what the writer does.

#include <cstdint>

#include "pst/ndb/write_format.h"

namespace pst::ndb {

struct Footprint {
    std::uint64_t bytes = 0;
    std::uint64_t blocks = 0;
    std::uint64_t nodes = 0;

    Footprint& operator+=(const Footprint& other) {
        bytes += other.bytes;
        blocks += other.blocks;
        nodes += other.nodes;
        return *this;
    }
    friend Footprint operator+(Footprint a, const Footprint& b) { return a += b; }
};

// `count` data blocks holding `size` bytes in all, whatever their sizes.
Footprint dataBlocksFootprint(const WriteFormat& format, std::uint64_t count, std::uint64_t size);
// The data tree (XBLOCK, or XXBLOCK over XBLOCKs) over `leaves` data blocks; nothing for one.
Footprint dataTreeFootprint(const WriteFormat& format, std::uint64_t leaves);
// The subnode tree (SLBLOCK, or SIBLOCK over SLBLOCKs) of `entries` subnodes; nothing for none.
Footprint subnodeTreeFootprint(const WriteFormat& format, std::uint64_t entries);

}  // namespace pst::ndb
