#include "pst/ltp/heap_builder.h"

#include <algorithm>
#include <string>

#include "pst/error.h"
#include "pst/util/little_endian.h"
#include "pst/ndb/write_format.h"

namespace pst::ltp {

namespace {


constexpr std::uint8_t kHeapSignature = 0xEC;
constexpr std::size_t kFirstHeaderSize = 12;   // HNHDR
constexpr std::size_t kPageHeaderSize = 2;     // HNPAGEHDR
constexpr std::size_t kBitmapHeaderSize = 66;  // HNBITMAPHDR
constexpr std::size_t kMaxAllocationsPerPage = 2047;  // hidIndex has 11 bits

bool isBitmapPage(std::size_t index) { return index >= 8 && (index - 8) % 128 == 0; }

// Bytes of a page map for `count` allocations: cAlloc, cFree, then count + 1 offsets.
std::size_t pageMapSize(std::size_t count) { return 4 + 2 * (count + 1); }

Hid makeHid(std::size_t pageIndex, std::size_t allocationIndex) {
    return static_cast<Hid>((pageIndex << 16) | (allocationIndex << 5));
}

}  // namespace

HeapBuilder::HeapBuilder(std::uint8_t clientSignature, std::size_t maxPageSize)
    : clientSignature_(clientSignature), maxPageSize_(maxPageSize) {
    pages_.push_back(newPage(0));
}

// A page's bytes are reserved whole at once: allocations then never move them.
HeapBuilder::Page HeapBuilder::newPage(std::size_t index) const {
    Page page;
    page.bytes.reserve(maxPageSize_);
    page.bytes.resize(headerSize(index), 0);
    return page;
}

std::size_t HeapBuilder::headerSize(std::size_t pageIndex) const {
    if (pageIndex == 0) return kFirstHeaderSize;
    return isBitmapPage(pageIndex) ? kBitmapHeaderSize : kPageHeaderSize;
}

bool HeapBuilder::fits(const Page& page, std::size_t size) const {
    const std::size_t count = page.ends.size() + 1;
    const std::size_t mapAt = ndb::alignUp(page.bytes.size() + size, 2);
    return count <= kMaxAllocationsPerPage && mapAt + pageMapSize(count) <= maxPageSize_;
}

Hid HeapBuilder::allocate(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > ndb::kHeapMaxAllocation) {
        throw Error(Status::InvalidArgument, "A heap allocation holds at most 3580 bytes, not " +
                                                 std::to_string(bytes.size()));
    }
    if (!fits(pages_.back(), bytes.size())) {
        const std::size_t index = pages_.size();
        if (index > 0xFFFF) throw Error(Status::TooLarge, "A heap holds at most 65536 pages");
        // Allocations go to the last page only: the one before is final now.
        if (sink_ && index >= 2 && !isBitmapPage(index - 1)) handOver(index - 1);
        pages_.push_back(newPage(index));
    }
    Page& page = pages_.back();
    page.bytes.insert(page.bytes.end(), bytes.begin(), bytes.end());
    page.ends.push_back(static_cast<std::uint16_t>(page.bytes.size()));
    return makeHid(pages_.size() - 1, page.ends.size());
}

void HeapBuilder::replace(Hid hid, std::span<const std::uint8_t> bytes) {
    const std::size_t pageIndex = hid >> 16;
    const std::size_t index = (hid >> 5) & 0x7FF;
    if (hid == 0 || pageIndex >= pages_.size() || index == 0 || index > pages_[pageIndex].ends.size()) {
        throw Error(Status::InvalidArgument, "The heap has no allocation " + std::to_string(hid));
    }
    Page& page = pages_[pageIndex];
    if (page.handedOver) throw Error(Status::InvalidArgument, "The heap page was written already");
    const std::size_t end = page.ends[index - 1];
    const std::size_t begin = index == 1 ? headerSize(pageIndex) : page.ends[index - 2];
    if (end - begin != bytes.size()) {
        throw Error(Status::InvalidArgument, "A heap allocation keeps its size when it is replaced");
    }
    std::copy(bytes.begin(), bytes.end(), page.bytes.begin() + static_cast<std::ptrdiff_t>(begin));
}

// How full a page is, in the format's sixteen steps from "3584 bytes or more free" to "under 8".
std::uint8_t HeapBuilder::fillLevel(std::size_t pageIndex) const {
    const Page& page = pages_[pageIndex];
    if (page.handedOver) return page.level;
    const std::size_t used = ndb::alignUp(page.bytes.size(), 2) + pageMapSize(page.ends.size());
    const std::size_t free = maxPageSize_ - std::min(used, maxPageSize_);
    static constexpr std::size_t kFloors[] = {3584, 2560, 2048, 1792, 1536, 1280, 1024, 768,
                                              512,  256,  128,  64,   32,   16,   8};
    std::uint8_t level = 0;
    while (level < 15 && free < kFloors[level]) ++level;
    return level;
}

std::vector<std::uint8_t> HeapBuilder::finishPage(std::size_t index, const std::vector<std::uint8_t>& levels) {
    Page& page = pages_[index];
    std::vector<std::uint8_t> out = std::move(page.bytes);
    const std::size_t mapAt = ndb::alignUp(out.size(), 2);
    out.resize(mapAt + pageMapSize(page.ends.size()), 0);
    util::putU16(out, 0, static_cast<std::uint16_t>(mapAt));
    util::putU16(out, mapAt, static_cast<std::uint16_t>(page.ends.size()));
    util::putU16(out, mapAt + 2, 0);  // cFree: nothing was freed
    util::putU16(out, mapAt + 4, static_cast<std::uint16_t>(headerSize(index)));
    for (std::size_t i = 0; i < page.ends.size(); ++i) util::putU16(out, mapAt + 6 + 2 * i, page.ends[i]);

    // Fill levels: four bits per page, the first page of each pair in the low half of a byte.
    auto putLevels = [&](std::size_t at, std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count && first + i < pages_.size(); ++i) {
            const auto level = levels[first + i];
            out[at + i / 2] = static_cast<std::uint8_t>(out[at + i / 2] | (i % 2 ? level << 4 : level));
        }
    };
    if (index == 0) {
        util::putU8(out, 2, kHeapSignature);
        util::putU8(out, 3, clientSignature_);
        util::putU32(out, 4, userRoot_);
        putLevels(8, 0, 8);
    } else if (isBitmapPage(index)) {
        putLevels(2, index, 128);
    }
    return out;
}

// A page that needs no fill levels but its own.
void HeapBuilder::handOver(std::size_t index) {
    Page& page = pages_[index];
    page.level = fillLevel(index);
    auto bytes = finishPage(index, {});
    page.handedOver = true;
    page.ends = {};
    sink_(index, std::move(bytes));
}

std::vector<std::vector<std::uint8_t>> HeapBuilder::build() && {
    // Every page's fill level first: finishing a page moves its bytes out.
    std::vector<std::uint8_t> levels;
    levels.reserve(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) levels.push_back(fillLevel(i));
    std::vector<std::vector<std::uint8_t>> blocks;
    blocks.reserve(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i)
        blocks.push_back(pages_[i].handedOver ? std::vector<std::uint8_t>{} : finishPage(i, levels));
    pages_.clear();
    return blocks;
}

}  // namespace pst::ltp
