#include "pst/ltp/bth_builder.h"

#include <vector>

#include "pst/error.h"
#include "pst/util/little_endian.h"
#include "pst/ndb/write_format.h"

namespace pst::ltp {

namespace {

constexpr std::uint8_t kBthType = 0xB5;
constexpr std::size_t kHidSize = 4;
constexpr std::size_t kHeaderSize = 8;

std::uint64_t keyValue(std::span<const std::uint8_t> key) {
    std::uint64_t value = 0;
    for (std::size_t i = key.size(); i-- > 0;) value = (value << 8) | key[i];
    return value;
}

void requireAscending(std::span<const std::uint8_t> records, std::size_t keySize, std::size_t recordSize) {
    for (std::size_t at = recordSize; at < records.size(); at += recordSize) {
        if (keyValue(records.subspan(at - recordSize, keySize)) >= keyValue(records.subspan(at, keySize))) {
            throw Error(Status::InvalidArgument, "BTH records must come in ascending key order, each key once");
        }
    }
}

// Packs records into allocations of at most 3580 bytes; returns the (first key, HID) of each,
// as the records of the level above.
std::vector<std::uint8_t> packLevel(HeapBuilder& heap, std::span<const std::uint8_t> records,
                                    std::size_t keySize, std::size_t recordSize,
                                    std::vector<Hid>* allocations = nullptr) {
    const std::size_t perAllocation = ndb::kHeapMaxAllocation / recordSize * recordSize;
    std::vector<std::uint8_t> above;
    for (std::size_t at = 0; at < records.size(); at += perAllocation) {
        const auto part = records.subspan(at, std::min(perAllocation, records.size() - at));
        const Hid hid = heap.allocate(part);
        if (allocations) allocations->push_back(hid);
        const std::size_t entry = above.size();
        above.resize(entry + keySize + kHidSize);
        std::copy_n(part.begin(), keySize, above.begin() + static_cast<std::ptrdiff_t>(entry));
        util::putU32(above, entry + keySize, hid);
    }
    return above;
}

}  // namespace

Hid reserveBthHeader(HeapBuilder& heap) { return heap.allocate(std::vector<std::uint8_t>(kHeaderSize, 0)); }

BuiltBth buildBth(HeapBuilder& heap, Hid header, std::uint8_t keySize, std::uint8_t dataSize,
                  std::span<const std::uint8_t> records) {
    const std::size_t recordSize = std::size_t{keySize} + dataSize;
    const bool sizesOk = (keySize == 2 || keySize == 4 || keySize == 8 || keySize == 16) &&
                         dataSize >= 1 && dataSize <= 32;
    if (!sizesOk || records.size() % recordSize != 0) {
        throw Error(Status::InvalidArgument, "A BTH cannot hold records of this size");
    }
    requireAscending(records, keySize, recordSize);

    BuiltBth built;
    built.recordsPerLeaf = ndb::kHeapMaxAllocation / recordSize;
    std::uint8_t levels = 0;
    Hid root = 0;
    if (!records.empty()) {
        std::vector<std::uint8_t> level = packLevel(heap, records, keySize, recordSize, &built.leaves);
        while (level.size() > keySize + kHidSize) {
            level = packLevel(heap, level, keySize, keySize + kHidSize);
            ++levels;
        }
        root = util::le32(level.data() + keySize);
    }
    std::vector<std::uint8_t> bytes(kHeaderSize, 0);
    util::putU8(bytes, 0, kBthType);
    util::putU8(bytes, 1, keySize);
    util::putU8(bytes, 2, dataSize);
    util::putU8(bytes, 3, levels);
    util::putU32(bytes, 4, root);
    heap.replace(header, bytes);
    return built;
}

void rewriteBthRecords(HeapBuilder& heap, const BuiltBth& bth, std::span<const std::uint8_t> records,
                       std::size_t recordSize) {
    const std::size_t perLeaf = bth.recordsPerLeaf * recordSize;
    for (std::size_t i = 0; i < bth.leaves.size(); ++i) {
        const std::size_t at = i * perLeaf;
        heap.replace(bth.leaves[i], records.subspan(at, std::min(perLeaf, records.size() - at)));
    }
}

}  // namespace pst::ltp
