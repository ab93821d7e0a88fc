#include "pst/ndb/file_space.h"

#include <algorithm>
#include <string>

#include "pst/error.h"
#include "pst/util/utf8_path.h"

namespace pst::ndb {

namespace {

std::uint64_t rangeEnd(std::uint64_t range) { return amapRangeStart(range + 1); }

}  // namespace

std::uint64_t closedFileSize(std::uint64_t end) {
    if (end <= kFirstAMapOffset) return rangeEnd(0);
    return rangeEnd(amapRangeOf(end - 1));
}

FileSpace::FileSpace(const WriteFormat& format, OutputFile& file, std::uint64_t maxFileSize)
    : format_(format), file_(file), maxFileSize_(maxFileSize) {
    cursor_ = kFirstAMapOffset;
    enterRange(0);
}

std::uint64_t FileSpace::firstFreeOf(std::uint64_t range) const {
    return amapRangeStart(range) + kPageSize * mapPagesOfRange(range).size();
}

void FileSpace::requireRoom(std::uint64_t headroom) const {
    if (closedFileSize(cursor_ + headroom) > maxFileSize_) tooLarge();
}

void FileSpace::tooLarge() const {
    throw Error(Status::TooLarge, "The file " + util::utf8Of(file_.path()) +
                                      " would pass the largest size its format allows (" +
                                      std::to_string(maxFileSize_) + " bytes)");
}

std::uint64_t FileSpace::allocate(std::uint64_t size, std::uint64_t alignment,
                                  std::uint64_t headroom) {
    std::uint64_t at = alignUp(cursor_, alignment);
    const bool crosses = at + size > rangeEnd(current_.range());
    if (crosses) at = firstFreeOf(current_.range() + 1);
    if (closedFileSize(at + size + headroom) > maxFileSize_) tooLarge();
    if (crosses) {
        leaveRange();
        enterRange(current_.range() + 1);
    }
    fillTo(at);
    current_.markUsed(at, size);
    cursor_ = at + size;
    return at;
}

void FileSpace::rollBack(const Mark& mark) {
    if (mark.range != current_.range() || mark.cursor > cursor_) return;
    current_.markFree(mark.cursor, cursor_ - mark.cursor);
    cursor_ = mark.cursor;
}

void FileSpace::enterRange(std::uint64_t range) {
    fillTo(amapRangeStart(range));
    file_.settledBefore(amapRangeStart(range));  // the ranges before are done, maps and all
    current_ = AMapRange(range);
    for (const std::uint8_t type : mapPagesOfRange(range)) {
        const std::uint64_t ib = cursor_;
        current_.markUsed(ib, kPageSize);
        if (type == kPagePMap || type == kPageFPMap) {
            file_.write(ib, fullMapPage(format_, type, ib));
        } else {
            file_.write(ib, std::vector<std::uint8_t>(kPageSize, 0));  // filled in later
        }
        cursor_ = ib + kPageSize;
    }
}

void FileSpace::leaveRange() {
    fillTo(rangeEnd(current_.range()));
    summaries_.push_back(current_.summary());
    file_.write(current_.start(), current_.page(format_));
}

void FileSpace::fillTo(std::uint64_t offset) {
    static const std::vector<std::uint8_t> zeros(kMaxBlockOnDisk, 0);
    while (cursor_ < offset) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(offset - cursor_, zeros.size()));
        file_.write(cursor_, std::span(zeros).first(n));
        cursor_ += n;
    }
}

void FileSpace::finish() {
    const std::uint64_t last = current_.range();
    fileSize_ = rangeEnd(last);
    file_.resize(fileSize_);  // the rest of the last range: free space, zeros
    cursor_ = fileSize_;
    summaries_.push_back(current_.summary());
    file_.write(current_.start(), current_.page(format_));
    for (std::uint64_t range = kFMapFirstRange; range <= last; range += kFMapEvery) {
        file_.write(mapPageOffset(range, kPageFMap), fmapPage(format_, range, summaries_));
    }
}

std::uint64_t FileSpace::freeBytes() const {
    std::uint64_t units = 0;
    for (const auto& s : summaries_) units += s.freeUnits;
    return units * kBlockAlignment;
}

}  // namespace pst::ndb
