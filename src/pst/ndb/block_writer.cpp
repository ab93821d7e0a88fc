#include "pst/ndb/block_writer.h"

#include "pst/ndb/block.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

std::vector<std::uint8_t> buildXBlock(const WriteFormat& format, std::uint8_t level,
                                      std::uint32_t totalSize, std::span<const Bid> children) {
    std::vector<std::uint8_t> out(8 + children.size() * format.idSize(), 0);
    util::putU8(out, 0, kBlockTypeXBlock);
    util::putU8(out, 1, level);
    util::putU16(out, 2, static_cast<std::uint16_t>(children.size()));
    util::putU32(out, 4, totalSize);
    for (std::size_t i = 0; i < children.size(); ++i) {
        putId(out, 8 + i * format.idSize(), children[i], format.unicode);
    }
    return out;
}

namespace {

std::vector<std::uint8_t> subnodeHeader(const WriteFormat& format, std::uint8_t level,
                                        std::size_t count, std::size_t entrySize) {
    std::vector<std::uint8_t> out(format.subnodeHeaderSize() + count * entrySize, 0);
    util::putU8(out, 0, kBlockTypeSubnode);
    util::putU8(out, 1, level);
    util::putU16(out, 2, static_cast<std::uint16_t>(count));
    return out;
}

}  // namespace

std::vector<std::uint8_t> buildSubnodeLeaf(const WriteFormat& format,
                                           std::span<const SubnodeEntry> entries) {
    const std::size_t size = format.subnodeLeafEntrySize();
    auto out = subnodeHeader(format, 0, entries.size(), size);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = format.subnodeHeaderSize() + i * size;
        putId(out, at, entries[i].nid, format.unicode);  // a NID widened to the entry's width
        putId(out, at + format.idSize(), entries[i].dataBid, format.unicode);
        putId(out, at + 2 * format.idSize(), entries[i].subnodeBid, format.unicode);
    }
    return out;
}

std::vector<std::uint8_t> buildSubnodeBranch(const WriteFormat& format,
                                             std::span<const SubnodeBranchEntry> entries) {
    const std::size_t size = format.subnodeBranchEntrySize();
    auto out = subnodeHeader(format, 1, entries.size(), size);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = format.subnodeHeaderSize() + i * size;
        putId(out, at, entries[i].firstNid, format.unicode);
        putId(out, at + format.idSize(), entries[i].bid, format.unicode);
    }
    return out;
}

}  // namespace pst::ndb
