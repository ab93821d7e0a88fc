#include "pst/ndb/btree_builder.h"

#include <vector>

#include "pst/ndb/crc.h"
#include "pst/ndb/page_writer.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

using Child = BTreeChild;

std::size_t capacity(const WriteFormat& format, std::size_t entrySize) {
    return format.btEntryArea() / entrySize;
}

// Writes one page of `count` entries at `level` and returns where it went.
Bref writePage(const WriteFormat& format, std::uint8_t pageType, std::uint8_t level,
               std::size_t count, std::size_t entrySize,
               const std::function<void(std::size_t, std::span<std::uint8_t>)>& fill,
               const PageSink& sink) {
    std::vector<std::uint8_t> page(kPageSize, 0);
    for (std::size_t i = 0; i < count; ++i) {
        fill(i, std::span(page).subspan(i * entrySize, entrySize));
    }
    const std::size_t meta = format.btEntryArea();
    util::putU8(page, meta, static_cast<std::uint8_t>(count));
    util::putU8(page, meta + 1, static_cast<std::uint8_t>(capacity(format, entrySize)));
    util::putU8(page, meta + 2, static_cast<std::uint8_t>(entrySize));
    util::putU8(page, meta + 3, level);
    const Bref at = sink.place();
    sealPage(format, page, pageType, at.bid, blockSignature(at.ib, at.bid));
    sink.write(at, page);
    return at;
}

}  // namespace

std::size_t btreePageCapacity(const WriteFormat& format, std::size_t entrySize) {
    return capacity(format, entrySize);
}

std::vector<BTreeChild> writeLeafPages(const WriteFormat& format, std::uint8_t pageType,
                                       const BTreeLeaves& leaves, const PageSink& sink) {
    const std::size_t perPage = capacity(format, leaves.entrySize);
    std::vector<Child> children;
    std::size_t first = 0;
    do {
        const std::size_t count = std::min(perPage, leaves.count - first);
        const Bref at = writePage(
            format, pageType, 0, count, leaves.entrySize,
            [&](std::size_t i, std::span<std::uint8_t> out) { leaves.write(first + i, out); }, sink);
        children.push_back({count > 0 ? leaves.key(first) : 0, at});
        first += count;
    } while (first < leaves.count);
    return children;
}

namespace {

std::vector<Child> writeBranches(const WriteFormat& format, std::uint8_t pageType,
                                 std::uint8_t level, const std::vector<Child>& below,
                                 const PageSink& sink) {
    const std::size_t entrySize = format.btBranchEntrySize();
    const std::size_t perPage = capacity(format, entrySize);
    const std::size_t id = format.idSize();
    std::vector<Child> parents;
    for (std::size_t first = 0; first < below.size(); first += perPage) {
        const std::size_t count = std::min(perPage, below.size() - first);
        const Bref at = writePage(
            format, pageType, level, count, entrySize,
            [&](std::size_t i, std::span<std::uint8_t> out) {
                const Child& child = below[first + i];
                putId(out, 0, child.firstKey, format.unicode);
                putId(out, id, child.ref.bid, format.unicode);
                putId(out, 2 * id, child.ref.ib, format.unicode);
            },
            sink);
        parents.push_back({below[first].firstKey, at});
    }
    return parents;
}

}  // namespace

Bref writeBranchLevels(const WriteFormat& format, std::uint8_t pageType,
                       std::vector<BTreeChild> level, const PageSink& sink) {
    for (std::uint8_t depth = 1; level.size() > 1; ++depth) {
        level = writeBranches(format, pageType, depth, level, sink);
    }
    return level.front().ref;
}

Bref writeBTree(const WriteFormat& format, std::uint8_t pageType, const BTreeLeaves& leaves,
                const PageSink& sink) {
    return writeBranchLevels(format, pageType, writeLeafPages(format, pageType, leaves, sink), sink);
}

std::uint64_t btreePageCount(const WriteFormat& format, std::size_t count, std::size_t entrySize) {
    std::uint64_t pages = std::max<std::uint64_t>(1, (count + capacity(format, entrySize) - 1) /
                                                         capacity(format, entrySize));
    std::uint64_t total = pages;
    const std::size_t perBranch = capacity(format, format.btBranchEntrySize());
    while (pages > 1) {
        pages = (pages + perBranch - 1) / perBranch;
        total += pages;
    }
    return total;
}

void putBlockEntry(const WriteFormat& format, std::span<std::uint8_t> out, const BlockEntry& entry) {
    const std::size_t id = format.idSize();
    putId(out, 0, entry.bid, format.unicode);
    putId(out, id, entry.offset, format.unicode);
    util::putU16(out, 2 * id, entry.size);
    util::putU16(out, 2 * id + 2, entry.refCount);
}

void putNodeEntry(const WriteFormat& format, std::span<std::uint8_t> out, const NodeEntry& entry) {
    const std::size_t id = format.idSize();
    putId(out, 0, entry.nid, format.unicode);  // a NID widened to the entry's width
    putId(out, id, entry.dataBid, format.unicode);
    putId(out, 2 * id, entry.subnodeBid, format.unicode);
    util::putU32(out, 3 * id, entry.parentNid);
}

}  // namespace pst::ndb
