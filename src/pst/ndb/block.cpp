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
    const std::uint8_t* t = stored.data() + stored.size() - blockTrailerSize(unicode);
    const std::uint16_t size = util::le16(t);
    const std::uint16_t signature = util::le16(t + 2);
    const std::uint32_t crc = trailerCrc(stored, unicode);
    const std::uint64_t bid = unicode ? util::le64(t + 8) : util::le32(t + 4);
    if (size != entry.size) damaged(entry, "has another size than the block B-tree says");
    if (bidKey(bid) != bidKey(entry.bid)) damaged(entry, "names another block (" + hex(bid) + ")");
    const auto data = stored.first(entry.size);
    if (crc != crc32(data)) damaged(entry, "fails its CRC");
    if (signature != blockSignature(entry.offset, bid)) damaged(entry, "fails its signature");
    return data;
}

// cb, wSig, dwCRC, bid, then a constant 2 and the inflated size.
std::span<const std::uint8_t> checkLargeBlock(std::span<const std::uint8_t> stored, const BlockEntry& entry) {
    if (entry.size > kMaxLargeBlockData || entry.inflatedSize > kMaxLargeBlockData) {
        damaged(entry, "is larger than a block can be");
    }
    if (stored.size() != largeBlockStoredSize(entry.size)) damaged(entry, "is cut short");
    const std::uint8_t* t = stored.data() + stored.size() - kLargeBlockTrailerSize;
    const std::uint64_t bid = util::le64(t + 8);
    if (util::le16(t) != entry.size || util::le16(t + 18) != entry.inflatedSize) {
        damaged(entry, "has another size than the block B-tree says");
    }
    if (bidKey(bid) != bidKey(entry.bid)) damaged(entry, "names another block (" + hex(bid) + ")");
    const auto data = stored.first(entry.size);
    if (util::le32(t + 4) != crc32(data)) damaged(entry, "fails its CRC");
    if (util::le16(t + 2) != blockSignature(entry.offset, bid)) damaged(entry, "fails its signature");
    return data;
}

void writeLargeBlockTrailer(std::span<std::uint8_t> stored, const BlockEntry& entry) {
    const std::size_t t = stored.size() - kLargeBlockTrailerSize;
    util::putU16(stored, t, entry.size);
    util::putU16(stored, t + 2, blockSignature(entry.offset, entry.bid));
    util::putU32(stored, t + 4, crc32(stored.first(entry.size)));
    util::putU64(stored, t + 8, entry.bid);
    util::putU16(stored, t + 16, 2);
    util::putU16(stored, t + 18, entry.inflatedSize);
    util::putU32(stored, t + 20, 0);
}

std::uint32_t trailerCrc(std::span<const std::uint8_t> stored, bool unicode) {
    const std::uint8_t* t = stored.data() + stored.size() - blockTrailerSize(unicode);
    return unicode ? util::le32(t + 4) : util::le32(t + 8);
}

void writeBlockTrailer(std::span<std::uint8_t> stored, bool unicode, const BlockEntry& entry) {
    writeBlockTrailer(stored, unicode, entry, crc32(stored.first(entry.size)));
}

void writeBlockTrailer(std::span<std::uint8_t> stored, bool unicode, const BlockEntry& entry,
                       std::uint32_t crc) {
    const std::size_t t = stored.size() - blockTrailerSize(unicode);
    util::putU16(stored, t, entry.size);
    util::putU16(stored, t + 2, blockSignature(entry.offset, entry.bid));
    if (unicode) {
        util::putU32(stored, t + 4, crc);
        util::putU64(stored, t + 8, entry.bid);
    } else {
        util::putU32(stored, t + 4, static_cast<std::uint32_t>(entry.bid));
        util::putU32(stored, t + 8, crc);
    }
}

}  // namespace pst::ndb
