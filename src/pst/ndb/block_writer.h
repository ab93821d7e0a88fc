#pragma once
// How much room a block takes on disk: the bytes as stored, zero padding to a multiple of 64, then
// the block trailer (size, signature, CRC of the stored bytes, BID). And the bodies of the internal blocks
// that make data trees (XBLOCK, XXBLOCK) and subnode trees (SLBLOCK, SIBLOCK).

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/types.h"
#include "pst/ndb/write_format.h"

namespace pst::ndb {

// Bytes a block of `size` stored bytes takes in the file, trailer and padding included.
inline std::size_t blockFootprint(const WriteFormat& format, std::size_t size) {
    return alignUp(size + format.blockTrailerSize(), kBlockAlignment);
}

// XBLOCK (level 1, children are data blocks) or XXBLOCK (level 2, children are XBLOCKs).
std::vector<std::uint8_t> buildXBlock(const WriteFormat& format, std::uint8_t level,
                                      std::uint32_t totalSize, std::span<const Bid> children);

// SLBLOCK: leaf entries of a subnode tree, sorted by NID.
std::vector<std::uint8_t> buildSubnodeLeaf(const WriteFormat& format,
                                           std::span<const SubnodeEntry> entries);

// SIBLOCK: for each SLBLOCK, its first NID and its BID.
struct SubnodeBranchEntry {
    Nid firstNid = 0;
    Bid bid = 0;
};
std::vector<std::uint8_t> buildSubnodeBranch(const WriteFormat& format,
                                             std::span<const SubnodeBranchEntry> entries);

}  // namespace pst::ndb
