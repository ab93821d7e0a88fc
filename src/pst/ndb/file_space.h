#pragma once
// Hands out the space of a file being written, front to back. Allocations never cross the end of
// an AMap range; entering a range first places the range's map pages; everything handed out is
// marked in the range's AMap, and a range's AMap page is written as soon as the file moves past
// it, so that memory does not grow with the file. Nothing is handed out past the file's limit.

#include <cstdint>
#include <optional>
#include <vector>

#include "pst/ndb/allocation_map.h"
#include "pst/ndb/output_file.h"
#include "pst/ndb/write_format.h"

namespace pst::ndb {

// The size of a file whose bytes in use end at `end`: a file ends where the AMap range holding
// its last byte ends.
std::uint64_t closedFileSize(std::uint64_t end);

class FileSpace {
public:
    // The first range starts right away; its map pages are placed at 0x4400.
    FileSpace(const WriteFormat& format, OutputFile& file, std::uint64_t maxFileSize);

    // Space for `size` bytes (a multiple of 64) at a multiple of `alignment`. `headroom` bytes
    // must still fit after it: what closing the file will need. Throws pst::Error(TooLarge)
    // without touching anything when the file would pass its limit.
    std::uint64_t allocate(std::uint64_t size, std::uint64_t alignment, std::uint64_t headroom);

    std::uint64_t end() const { return cursor_; }  // the first byte not yet handed out

    // A point to hand space back to: everything allocated after it is freed again, when the file
    // is still in the range it was in (a range already left keeps its map: that space stays
    // allocated, named by nothing).
    struct Mark {
        std::uint64_t cursor = 0;
        std::uint64_t range = 0;
    };
    Mark mark() const { return {cursor_, current_.range()}; }
    void rollBack(const Mark& mark);

    // Throws pst::Error(TooLarge) when `headroom` more bytes would not fit below the limit.
    void requireRoom(std::uint64_t headroom) const;

    // Ends the file at the end of its current range: writes the last AMap and every FMap.
    void finish();

    // Valid after finish().
    std::uint64_t fileSize() const { return fileSize_; }
    std::uint64_t lastAMapOffset() const { return amapRangeStart(current_.range()); }
    std::uint64_t freeBytes() const;
    const std::vector<RangeSummary>& summaries() const { return summaries_; }

private:
    void enterRange(std::uint64_t range);
    void leaveRange();
    void fillTo(std::uint64_t offset);  // zeros up to `offset`, keeping the writes sequential
    std::uint64_t firstFreeOf(std::uint64_t range) const;
    [[noreturn]] void tooLarge() const;

    WriteFormat format_;
    OutputFile& file_;
    std::uint64_t maxFileSize_;
    std::uint64_t cursor_ = 0;
    AMapRange current_{0};
    std::vector<RangeSummary> summaries_;  // of the ranges already left
    std::uint64_t fileSize_ = 0;
};

}  // namespace pst::ndb
