#pragma once
// Which 64-byte allocation units of a file some structure occupies: one bit a unit, so that
// finding overlaps among millions of blocks takes a 512th of the file's size in memory, not an
// entry per block. The bits lie in a deque's small chunks, which the allocator hands out again
// once the map is gone; a single block of megabytes it would keep aside for the rest of the check.

#include <cstdint>
#include <deque>
#include <optional>

namespace pst::check {

class UnitMap {
public:
    // Covers the units below `end` (a file offset).
    explicit UnitMap(std::uint64_t end);

    // Marks the units of [ib, ib + size), both on unit boundaries and below `end`. Returns the
    // offset of the first of them that was marked already, if any.
    std::optional<std::uint64_t> mark(std::uint64_t ib, std::uint64_t size);

private:
    std::deque<std::uint64_t> words_;
};

}  // namespace pst::check
