#pragma once
// Builds a heap-on-node (HN): small allocations packed into heap pages, each page one data block
// of the node, ending with a page map of where its allocations start. The first page opens with
// the HN header (signature, client signature, user root, fill levels); page 8 and every 128th
// after it open with a fill-level bitmap; the others with just the offset of their page map.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "pst/ltp/heap_on_node.h"

namespace pst::ltp {

class HeapBuilder {
public:
    // `maxPageSize`: the data a block holds (8176 in Unicode files, 8180 in ANSI files).
    HeapBuilder(std::uint8_t clientSignature, std::size_t maxPageSize);

    // Hands each page past the first over, finished, as soon as the next one starts (a page
    // with a fill-level bitmap waits for the pages it describes), so that a large heap need not
    // be held whole. build() then gives an empty entry for each page handed over. Set it before
    // the heap passes its first page; a page handed over can no longer be replaced in, while
    // the first page stays held until build().
    using PageSink = std::function<void(std::size_t index, std::vector<std::uint8_t> page)>;
    void handOverPages(PageSink sink) { sink_ = std::move(sink); }

    // Stores bytes and names them. Throws pst::Error(InvalidArgument) past 3580 bytes.
    Hid allocate(std::span<const std::uint8_t> bytes);
    // Overwrites an allocation with as many bytes (to fill in what was reserved earlier).
    void replace(Hid hid, std::span<const std::uint8_t> bytes);
    void setUserRoot(Hid hid) { userRoot_ = hid; }

    // The node's data, one entry per block. The pages move into it: the builder is spent.
    std::vector<std::vector<std::uint8_t>> build() &&;

private:
    struct Page {
        std::vector<std::uint8_t> bytes;   // header then allocations, no page map yet
        std::vector<std::uint16_t> ends;   // where each allocation ends
        bool handedOver = false;
        std::uint8_t level = 0;            // its fill level, kept once it is handed over
    };
    Page newPage(std::size_t index) const;
    std::size_t headerSize(std::size_t pageIndex) const;
    bool fits(const Page& page, std::size_t size) const;
    std::vector<std::uint8_t> finishPage(std::size_t index, const std::vector<std::uint8_t>& levels);
    std::uint8_t fillLevel(std::size_t pageIndex) const;
    void handOver(std::size_t index);

    std::uint8_t clientSignature_;
    std::size_t maxPageSize_;
    Hid userRoot_ = 0;
    std::vector<Page> pages_;
    PageSink sink_;
};

}  // namespace pst::ltp
