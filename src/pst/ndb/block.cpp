#include "pst/ndb/block.h"

#include "pst/error.h"
#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

using util::hex;

[[noreturn]] void damaged(const BlockEntry& entry, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: block " + hex(entry.bid) + " at offset " +
                                     hex(entry.offset) + " " + problem);
}

}  // namespace

std::span<const std::uint8_t> checkBlock(std::span<const std::uint8_t> stored, bool unicode,
                                         const BlockEntry& entry) {
    if (entry.size > maxBlockData(unicode)) damaged(entry, "is larger than a block can be");
    if (stored.size() != blockStoredSize(entry.size, unicode)) damaged(entry, "is cut short");
    const auto trailer = stored.last(blockTrailerSize(unicode));
    const TrailerTail tail = readTrailerTail(trailer, unicode);
    if (util::le16(trailer.data()) != entry.size) damaged(entry, "has another size than the block B-tree says");
    if (bidKey(tail.bid) != bidKey(entry.bid)) damaged(entry, "names another block (" + hex(tail.bid) + ")");
    const auto data = stored.first(entry.size);
    if (tail.crc != crc32(data)) damaged(entry, "fails its CRC");
    if (tail.signature != blockSignature(entry.offset, tail.bid)) damaged(entry, "fails its signature");
    return data;
}

// The trailer of the Unicode layout, then a constant 2 and the inflated size.
std::span<const std::uint8_t> checkLargeBlock(std::span<const std::uint8_t> stored, const BlockEntry& entry) {
    if (entry.size > kMaxLargeBlockData || entry.inflatedSize > kMaxLargeBlockData) {
        damaged(entry, "is larger than a block can be");
    }
    if (stored.size() != largeBlockStoredSize(entry.size)) damaged(entry, "is cut short");
    const auto trailer = stored.last(kLargeBlockTrailerSize);
    const TrailerTail tail = readTrailerTail(trailer, true);
    if (util::le16(trailer.data()) != entry.size || util::le16(trailer.data() + 18) != entry.inflatedSize) {
        damaged(entry, "has another size than the block B-tree says");
    }
    if (bidKey(tail.bid) != bidKey(entry.bid)) damaged(entry, "names another block (" + hex(tail.bid) + ")");
    const auto data = stored.first(entry.size);
    if (tail.crc != crc32(data)) damaged(entry, "fails its CRC");
    if (tail.signature != blockSignature(entry.offset, tail.bid)) damaged(entry, "fails its signature");
    return data;
}

void writeLargeBlockTrailer(std::span<std::uint8_t> stored, const BlockEntry& entry) {
    const auto trailer = stored.last(kLargeBlockTrailerSize);
    util::putU16(trailer, 0, entry.size);
    const std::uint32_t crc = crc32(stored.first(entry.size));
    writeTrailerTail(trailer, true, {blockSignature(entry.offset, entry.bid), crc, entry.bid});
    util::putU16(trailer, 16, 2);
    util::putU16(trailer, 18, entry.inflatedSize);
    util::putU32(trailer, 20, 0);
}

std::uint32_t trailerCrc(std::span<const std::uint8_t> stored, bool unicode) {
    return readTrailerTail(stored.last(blockTrailerSize(unicode)), unicode).crc;
}

void writeBlockTrailer(std::span<std::uint8_t> stored, bool unicode, const BlockEntry& entry) {
    writeBlockTrailer(stored, unicode, entry, crc32(stored.first(entry.size)));
}

void writeBlockTrailer(std::span<std::uint8_t> stored, bool unicode, const BlockEntry& entry,
                       std::uint32_t crc) {
    const auto trailer = stored.last(blockTrailerSize(unicode));
    util::putU16(trailer, 0, entry.size);
    writeTrailerTail(trailer, unicode, {blockSignature(entry.offset, entry.bid), crc, entry.bid});
}

}  // namespace pst::ndb
