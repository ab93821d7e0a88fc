#pragma once
// Builds a BTree-on-heap (BTH) in a heap: the records (key then data, sorted by key) packed into
// leaf allocations, index levels of (first key, HID) above them until one allocation is the root,
// and the BTH header naming the sizes, the number of index levels and the root. The header is
// reserved first, before anything else is allocated, and filled in when the records are known:
// Outlook puts a heap's BTH header in its first allocation (HID 0x20), and some readers look for
// it there instead of following the heap's user root.

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ltp/heap_builder.h"

namespace pst::ltp {

struct BuiltBth {
    std::vector<Hid> leaves;  // the leaf allocations, in key order
    std::size_t recordsPerLeaf = 0;
};

// Room for a BTH header, to be filled by buildBth.
Hid reserveBthHeader(HeapBuilder& heap);

// Fills `header`, which reserveBthHeader gave. `records` holds the records back to back, each
// keySize + dataSize bytes, in ascending key order with no key twice (little-endian keys compare
// as numbers). Throws pst::Error(InvalidArgument) for keys out of order or sizes the format does
// not allow.
BuiltBth buildBth(HeapBuilder& heap, Hid header, std::uint8_t keySize, std::uint8_t dataSize,
                  std::span<const std::uint8_t> records);

// Puts new data into the records of a BTH built earlier with the same keys: a builder can lay
// out the tree first, in the heap's first pages, and fill in what the records point to later.
void rewriteBthRecords(HeapBuilder& heap, const BuiltBth& bth, std::span<const std::uint8_t> records,
                       std::size_t recordSize);

}  // namespace pst::ltp
