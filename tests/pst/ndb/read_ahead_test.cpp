#include "pst/ndb/read_ahead.h"

#include <gtest/gtest.h>

#include <random>

#include "pst/error.h"
#include "support/samples.h"

namespace pst::ndb {
namespace {

// A disk with one bad stretch; everything else reads as the sample does.
class BadStretch : public FileReader {
public:
    BadStretch(const std::filesystem::path& path, std::uint64_t from, std::uint64_t to)
        : inner_(path), from_(from), to_(to) {
        size_ = inner_.size();
    }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        if (offset < to_ && offset + out.size() > from_) throw Error(Status::Io, "Input/output error");
        inner_.read(offset, out);
    }

private:
    FileReader inner_;
    std::uint64_t from_, to_;
};

// Counts what is read from the disk.
class CountingReader : public FileReader {
public:
    explicit CountingReader(const std::filesystem::path& path) : FileReader(path) {}
    void read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        bytes += out.size();
        ++reads;
        FileReader::read(offset, out);
    }
    mutable std::uint64_t bytes = 0;
    mutable std::uint64_t reads = 0;
};

std::vector<std::uint8_t> readAt(auto& reader, std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> out(size);
    reader.read(offset, out);
    return out;
}

// Reads forward, back within a stretch, far away, and past the end give what the file holds
// (or its error), whichever of them the window serves, into a span or into a new vector.
TEST(ReadAhead, GivesWhatTheFileHoldsWhereverTheReadsGo) {
    const FileReader file(test_support::SamplePath("aspose-source.pst"));
    ReadAhead ahead(file);
    std::mt19937 random(7);
    std::uint64_t at = 0x4400;
    for (int i = 0; i < 2000; ++i) {
        const std::size_t size = 64 * (1 + random() % 128);
        if (random() % 8 == 0) ahead.expect(at - at % 512, at + random() % 300000);  // may run past the end
        switch (random() % 4) {
            case 0: at = random() % (file.size() - size); break;     // far away
            case 1: at = at >= 20000 ? at - random() % 20000 : at; break;  // back
            default: at += random() % 4096; break;                   // forward
        }
        if (at + size > file.size()) at = file.size() - size;
        const auto got = i % 2 == 0 ? readAt(ahead, at, size) : ahead.read(at, size);
        ASSERT_EQ(got, readAt(file, at, size)) << at << " " << size;
    }
    EXPECT_THROW(readAt(ahead, file.size() - 10, 64), Error);
    EXPECT_THROW(ahead.read(file.size() - 10, 64), Error);
}

// The window reads past what was asked for; a bad stretch there does not fail a read that does
// not touch it, and a read that does gets the disk's error.
TEST(ReadAhead, ABadStretchAheadFailsOnlyTheReadsThatTouchIt) {
    const auto path = test_support::SamplePath("aspose-source.pst");
    const BadStretch disk(path, 0x9000, 0x9200);
    const FileReader file(path);
    ReadAhead ahead(disk);
    EXPECT_EQ(readAt(ahead, 0x8000, 512), readAt(file, 0x8000, 512));
    EXPECT_EQ(readAt(ahead, 0x8200, 512), readAt(file, 0x8200, 512));  // forward: a window
    EXPECT_EQ(readAt(ahead, 0x8E00, 512), readAt(file, 0x8E00, 512));
    try {
        readAt(ahead, 0x9000, 512);
        ADD_FAILURE() << "read through the bad stretch";
    } catch (const Error& e) {
        EXPECT_EQ(e.status(), Status::Io);
    }
}

// A message's data tree lies after the blocks it lists, so its reads go back and forth over one
// stretch; each part of the file is read from the disk once for all of them.
TEST(ReadAhead, ReadsAStretchOnceWhileTheReadsMoveAboutInIt) {
    const CountingReader disk(test_support::SamplePath("aspose-source.pst"));
    ReadAhead ahead(disk);
    const std::uint64_t start = 0x20000, length = 0x18000;  // 96 KB: several chunks
    for (int message = 0; message < 3; ++message) {
        readAt(ahead, start + length - 512, 512);  // the data tree, after its blocks
        for (std::uint64_t at = start; at + 4096 <= start + length; at += 4096) readAt(ahead, at, 4096);
        readAt(ahead, start + length / 2 - 100, 600);  // across a chunk's end
    }
    EXPECT_LE(disk.bytes, length + 32 * 1024);
}

// Reads running on through a long stretch take it in growing chunks: 16, 32, then 64 KB a call,
// reading past the stretch's end no more than the last chunk. (The first read, with nothing
// before it, goes to the file as it is.)
TEST(ReadAhead, ReadsALongStretchInGrowingChunks) {
    const CountingReader disk(test_support::SamplePath("aspose-source.pst"));
    ReadAhead ahead(disk, ReadAhead::kGrowingChunks);
    const std::uint64_t start = 0x40000, length = 0x80000;  // 512 KB
    ASSERT_GE(disk.size(), start + length + 0x10000);
    for (std::uint64_t at = start; at < start + length; at += 512) readAt(ahead, at, 512);
    EXPECT_EQ(disk.reads, 3u + (length - 48 * 1024 + 64 * 1024 - 1) / (64 * 1024));
    EXPECT_LT(disk.bytes, length + 64 * 1024);
}

// Reads a message's blocks as a copy does: backwards over [start, start + length) in 512-byte
// steps (writers put a node's trees after its blocks), the stretch named as expected or not.
struct DiskUse {
    std::uint64_t reads = 0, bytes = 0;
    bool operator==(const DiskUse&) const = default;
};
DiskUse readMessage(std::uint64_t start, std::uint64_t length, bool named) {
    const auto path = test_support::SamplePath("aspose-source.pst");
    const CountingReader disk(path);
    const FileReader file(path);
    ReadAhead ahead(disk, ReadAhead::kGrowingChunks);
    if (named) ahead.expect(start, start + length);
    for (std::uint64_t at = start + length - 512;; at -= 512) {
        EXPECT_EQ(readAt(ahead, at, 512), readAt(file, at, 512)) << at;
        if (at == start) break;
    }
    return {disk.reads, disk.bytes};
}

// Reads inside a stretch named as expected (a message's blocks) take it whole from its start, in
// chunks of at most 64 KB, and nothing past its end: the bytes after it may belong to a message of
// another folder. A stretch too long to be one node's changes nothing.
TEST(ReadAhead, ReadsAnExpectedStretchFromItsStartToItsEnd) {
    EXPECT_EQ(readMessage(0x20200, 40 * 1024, true), (DiskUse{1, 40 * 1024}));
    EXPECT_EQ(readMessage(0x30400, 100 * 1024, true), (DiskUse{2, 100 * 1024}));
    EXPECT_EQ(readMessage(0x10000, 0x110000, true), readMessage(0x10000, 0x110000, false));
}

// A stretch read ahead (by another thread, in a copy) serves the reads that fall in it without
// going to the file; reads that run out of it go to the file as before.
TEST(ReadAhead, ServesReadsFromAStretchReadAhead) {
    const auto path = test_support::SamplePath("aspose-source.pst");
    const CountingReader disk(path);
    const FileReader file(path);
    ReadAhead ahead(disk, ReadAhead::kGrowingChunks);
    ahead.readAhead(0x20000, 0x28000);
    ASSERT_EQ(disk.reads, 1u);
    for (std::uint64_t at = 0x27e00;; at -= 512) {
        EXPECT_EQ(readAt(ahead, at, 512), readAt(file, at, 512)) << at;
        if (at == 0x20000) break;
    }
    EXPECT_EQ(disk.reads, 1u);
    EXPECT_EQ(readAt(ahead, 0x27f00, 512), readAt(file, 0x27f00, 512));
    const auto reads = disk.reads;
    EXPECT_GT(reads, 1u);
    ahead.readAhead(disk.size() - 100, disk.size() + 100);  // past the end: nothing read
    EXPECT_EQ(disk.reads, reads);
    // Lent in place: what the stretch holds, and nothing for a read that runs past it.
    std::vector<std::uint8_t> lent;
    EXPECT_TRUE(ahead.lend(0x27000, 4096, [&](std::span<const std::uint8_t> bytes) {
        lent.assign(bytes.begin(), bytes.end());
    }));
    EXPECT_EQ(lent, readAt(file, 0x27000, 4096));
    EXPECT_FALSE(ahead.lend(0x27f00, 512, [](std::span<const std::uint8_t>) { ADD_FAILURE() << "lent past the stretch"; }));
    EXPECT_EQ(disk.reads, reads);
}

}  // namespace
}  // namespace pst::ndb
