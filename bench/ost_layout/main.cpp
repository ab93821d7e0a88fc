// bench_ost_layout IN.pst OUT.ost: writes the node database of a Unicode PST again in the 4 KiB
// layout of recent offline stores (content type "SO", version 36): every block with the
// 24-byte trailer in 512-byte units, data blocks deflated wherever that makes them smaller (the
// BBT entry keeps the inflated size), no block encoding, and both B-trees in 4 KiB pages. BIDs,
// NIDs and the node tree stay as they are, so the OST reads as the same store. It gives the
// benchmark an OST of the same content as a PST, and the fuzzer seeds of OST pages. There are no
// allocation maps: readers of stores do not need them. Memory grows with the block count. A heap
// of more than one block is refused: the 4 KiB layout gives a HID's block index other bits, so
// its HIDs would have to be written again (folders of up to about a thousand items keep their
// heaps in one block).
//
// bench_ost_layout --read-blocks STORE: reads every block of a PST or OST through the NDB (data
// blocks decoded, compressed ones inflated) and prints their count and bytes: the share of a
// walk that the block layer takes, which is where the two layouts differ.

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/block.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/node_database.h"
#include "pst/ndb/page.h"
#include "pst/util/little_endian.h"

namespace {

using namespace pst::ndb;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kEntryArea = 4056;
constexpr std::uint64_t kFirstBlockOffset = 0x22000;  // where recent OSTs start their data

class LargeLayoutFile {
public:
    explicit LargeLayoutFile(const char* path) : out_(path, std::ios::binary | std::ios::trunc) {
        if (!out_) throw std::runtime_error(std::string("cannot create ") + path);
    }

    std::uint64_t end() const { return end_; }

    std::uint64_t append(const Bytes& bytes, std::size_t alignment) {
        end_ = (end_ + alignment - 1) / alignment * alignment;
        const std::uint64_t at = end_;
        writeAt(at, bytes);
        end_ += bytes.size();
        return at;
    }

    void writeAt(std::uint64_t offset, const Bytes& bytes) {
        out_.seekp(static_cast<std::streamoff>(offset));
        out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out_) throw std::runtime_error("writing the OST failed");
    }

private:
    std::ofstream out_;
    std::uint64_t end_ = kFirstBlockOffset;
};

Bytes Deflated(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflating a block failed");
    out.resize(size);
    return out;
}

// One block: its data (deflated when that is smaller), padding and the trailer.
BlockEntry WriteBlock(LargeLayoutFile& file, const BlockEntry& source, const Bytes& data) {
    Bytes stored = data;
    if (!bidIsInternal(source.bid) && !data.empty()) {
        Bytes deflated = Deflated(data);
        if (deflated.size() < data.size()) stored = std::move(deflated);
    }
    BlockEntry entry{source.bid, 0, static_cast<std::uint16_t>(stored.size()), source.refCount,
                     static_cast<std::uint16_t>(data.size())};
    stored.resize(largeBlockStoredSize(stored.size()));
    entry.offset = (file.end() + kLargeBlockAlignment - 1) / kLargeBlockAlignment * kLargeBlockAlignment;
    writeLargeBlockTrailer(stored, entry);
    file.append(stored, kLargeBlockAlignment);
    return entry;
}

struct PageRef {
    std::uint64_t key;
    Bref ref;
};

// Pages of `entries` (each `entrySize` bytes, first 8 bytes its key) at `level`, 4 KiB aligned.
std::vector<PageRef> WritePages(LargeLayoutFile& file, Bid& nextPageBid, PageType type, std::uint8_t level,
                                const std::vector<Bytes>& entries, std::size_t entrySize) {
    const std::size_t perPage = kEntryArea / entrySize;
    std::vector<PageRef> pages;
    for (std::size_t first = 0; first < entries.size() || (first == 0 && entries.empty()); first += perPage) {
        const std::size_t count = std::min(perPage, entries.size() - first);
        Bytes page(kLargePageSize, 0);
        for (std::size_t i = 0; i < count; ++i)
            std::copy(entries[first + i].begin(), entries[first + i].end(), page.begin() + static_cast<std::ptrdiff_t>(i * entrySize));
        pst::util::putU16(page, kEntryArea, static_cast<std::uint16_t>(count));
        pst::util::putU16(page, kEntryArea + 2, static_cast<std::uint16_t>(perPage));
        page[kEntryArea + 4] = static_cast<std::uint8_t>(entrySize);
        page[kEntryArea + 5] = level;
        const Bref ref{nextPageBid += 4, (file.end() + kLargePageSize - 1) / kLargePageSize * kLargePageSize};
        writePageTrailer(page, PageLayout::Large, type, ref);
        file.append(page, kLargePageSize);
        pages.push_back({count == 0 ? 0 : pst::util::le64(entries[first].data()), ref});
        if (entries.empty()) break;
    }
    return pages;
}

// Leaf pages, then branch levels until one page is left: the root.
Bref WriteTree(LargeLayoutFile& file, Bid& nextPageBid, PageType type, const std::vector<Bytes>& leaves,
               std::size_t leafSize) {
    auto pages = WritePages(file, nextPageBid, type, 0, leaves, leafSize);
    for (std::uint8_t level = 1; pages.size() > 1; ++level) {
        std::vector<Bytes> branches;
        for (const PageRef& page : pages) {
            Bytes branch(24);
            pst::util::putU64(branch, 0, page.key);
            pst::util::putU64(branch, 8, page.ref.bid);
            pst::util::putU64(branch, 16, page.ref.ib);
            branches.push_back(branch);
        }
        pages = WritePages(file, nextPageBid, type, level, branches, 24);
    }
    return pages.front().ref;
}

Bytes ReadHeader(const char* path) {
    Bytes header(564);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if (!in) throw std::runtime_error(std::string("cannot read the header of ") + path);
    return header;
}

constexpr std::uint8_t kHeapSignature = 0xEC;

void RefuseHeapsOfSeveralBlocks(const Node& node) {
    if (node.blockCount() > 1 && node.sharedBlock(0)->size() > 2 && (*node.sharedBlock(0))[2] == kHeapSignature)
        throw std::runtime_error("node " + std::to_string(node.nid()) + " has a heap of several blocks");
    for (const Node& sub : node.subnodes()) RefuseHeapsOfSeveralBlocks(sub);
}

void Convert(const char* sourcePath, const char* targetPath) {
    const auto db = NodeDatabase::open(sourcePath);
    if (!db->unicode() || db->largePages()) throw std::runtime_error("the source must be a Unicode PST");
    db->forEachNode([&](Nid nid, Nid) { RefuseHeapsOfSeveralBlocks(db->node(nid)); });
    LargeLayoutFile file(targetPath);

    std::vector<Bytes> blockEntries;
    db->forEachBlock([&](const BlockEntry& source) {
        const BlockEntry written = WriteBlock(file, source, db->readBlock(source.bid));
        Bytes e(24, 0);
        pst::util::putU64(e, 0, written.bid);
        pst::util::putU64(e, 8, written.offset);
        pst::util::putU16(e, 16, written.size);
        pst::util::putU16(e, 18, written.inflatedSize);
        pst::util::putU16(e, 20, written.refCount);
        blockEntries.push_back(e);
    });
    std::vector<Bytes> nodeEntries;
    db->forEachNode([&](Nid nid, Nid parent) {
        const Node node = db->node(nid);
        Bytes e(32, 0);
        pst::util::putU64(e, 0, nid);
        pst::util::putU64(e, 8, node.dataBid());
        pst::util::putU64(e, 16, node.subnodeBid());
        pst::util::putU32(e, 24, parent);
        nodeEntries.push_back(e);
    });

    Bid nextPageBid = db->header().nextPageBid + 0x100000;
    const Bref bbt = WriteTree(file, nextPageBid, PageType::BlockBTree, blockEntries, 24);
    const Bref nbt = WriteTree(file, nextPageBid, PageType::NodeBTree, nodeEntries, 32);

    Bytes header = ReadHeader(sourcePath);
    header[8] = 'S';
    header[9] = 'O';
    pst::util::putU16(header, 10, 36);
    pst::util::putU64(header, 32, nextPageBid + 4);
    pst::util::putU64(header, 184, file.end());
    pst::util::putU64(header, 216, nbt.bid);
    pst::util::putU64(header, 224, nbt.ib);
    pst::util::putU64(header, 232, bbt.bid);
    pst::util::putU64(header, 240, bbt.ib);
    header[513] = 0;  // no block encoding
    pst::util::putU32(header, 4, crc32(std::span(header).subspan(8, 471)));
    pst::util::putU32(header, 524, crc32(std::span(header).subspan(8, 516)));
    file.writeAt(0, header);
}

void ReadBlocks(const char* path) {
    const auto db = NodeDatabase::open(path);
    std::uint64_t blocks = 0, bytes = 0;
    db->forEachBlock([&](const BlockEntry& entry) {
        bytes += db->readBlock(entry.bid).size();
        ++blocks;
    });
    std::cout << blocks << " blocks, " << bytes << " bytes\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_ost_layout IN.pst OUT.ost | --read-blocks STORE\n";
        return 2;
    }
    try {
        if (std::string(argv[1]) == "--read-blocks") {
            ReadBlocks(argv[2]);
            return 0;
        }
        Convert(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "bench_ost_layout: " << error.what() << '\n';
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
