#pragma once
// Block reads that stay in one stretch of a file (a message's blocks, which most writers lay out
// together) are served from a few chunks of the file, aligned on 16 KB and read whole, so that a
// store copied block for block costs a system call per chunk instead of one per block and reads
// each chunk once while the reads move about inside it and its neighbours. A chunk is 16 KB, or,
// where the owner allows, up to 64 KB while the reads keep running on past the last one. Reads
// that jump far go to the file as they are. Holds sixteen chunks, and the stretches another
// thread read ahead of need (see node_prefetch.h). Thread-safe.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "pst/ndb/file_reader.h"
#include "pst/ndb/read_ahead_ring.h"
#include "pst/util/short_lock.h"

namespace pst::ndb {

class ReadAhead {
public:
    // Chunks of 16 KB, 256 KB in all: small enough that a chunk holds little of the messages of
    // other folders, which a copy going folder by folder reads again later (16 KB chunks read
    // 1.25 times a store's size, 32 KB ones 1.45).
    static constexpr std::uint64_t kFixedChunks = 16 * 1024;
    // Chunks that grow to 64 KB while the reads run on (1 MB in all): a 20,000-item convert
    // makes 54,000 reads of the file instead of 82,000, for 12 % more bytes read.
    static constexpr std::uint64_t kGrowingChunks = 64 * 1024;

    // The longest stretch expect() takes for one node's blocks: further apart, they were not
    // written together.
    static constexpr std::uint64_t kLongestStretch = 1 << 20;

    explicit ReadAhead(const FileReader& file, std::uint64_t largestChunk = kFixedChunks)
        : file_(file), largestChunk_(largestChunk) {}

    // The next reads are expected to fall in [start, end): a node's blocks. Chunks read inside
    // it start at its start and are cut at its end, so that reading one message takes nothing
    // of the next, which a copy going folder by folder may only come to much later. A stretch
    // longer than a few chunks is no such bound and is ignored; an empty one names none.
    void expect(std::uint64_t start, std::uint64_t end);

    // Reads [start, end) now for reads to come, which are served from it until newer stretches
    // read so need its room (8 MB hold them). For a thread that reads ahead of the readers:
    // they are not held up while it reads. One such thread at a time.
    void readAhead(std::uint64_t start, std::uint64_t end);

    // Hands `use` the bytes of [offset, offset + size) without copying them where a stretch read
    // ahead holds them all, keeping the stretch for as long as `use` runs (the read-ahead thread
    // waits meanwhile). Returns false, calling nothing, where none does.
    bool lend(std::uint64_t offset, std::size_t size, const std::function<void(std::span<const std::uint8_t>)>& use);

    // As FileReader::read.
    void read(std::uint64_t offset, std::span<std::uint8_t> out);
    // The same into a new vector, whose bytes are not zeroed before they are read.
    std::vector<std::uint8_t> read(std::uint64_t offset, std::size_t size);

private:
    struct Chunk {
        std::uint64_t start = UINT64_MAX;
        // Room for the largest chunk, taken once and never zeroed: growing a vector to each
        // new chunk's size zeroed up to 64 KB before every read that then overwrote it.
        std::unique_ptr<std::uint8_t[]> buffer;
        std::size_t size = 0;
        std::uint64_t lastUse = 0;

        std::span<const std::uint8_t> bytes() const { return {buffer.get(), size}; }
    };

    // The chunk that holds `at`, read if none does; nullptr when it cannot be read.
    const Chunk* chunkAt(std::uint64_t at);
    bool near(std::uint64_t offset) const;
    bool expected(std::uint64_t offset) const { return offset >= expectedStart_ && offset < expectedEnd_; }
    // Hands `take` what the chunks hold of [offset, offset + size), in order, as spans; returns
    // how many bytes that was (fewer when the read is not worth a chunk or a chunk fails).
    template <typename Take>
    std::size_t fromChunks(std::uint64_t offset, std::size_t size, Take take);

    const FileReader& file_;
    const std::uint64_t largestChunk_;
    std::mutex mutex_;  // of the chunks, which a reader fills while it holds it
    std::array<Chunk, 16> chunks_;
    std::uint64_t uses_ = 0;
    std::atomic<std::uint64_t> nextExpected_ = UINT64_MAX;  // where the previous read ended
    std::uint64_t window_ = 0;                 // what the last chunk read took
    std::uint64_t streakEnd_ = UINT64_MAX;     // where it ended
    std::uint64_t expectedStart_ = 0;          // the stretch expect() named; empty when none
    std::uint64_t expectedEnd_ = 0;
    // Of the stretches read ahead, apart from the chunks: the read-ahead thread never waits on a
    // reader's own read of the file, nor a reader on more than a look-up or a copy.
    util::ShortLock ringLock_;
    ReadAheadRing readAhead_;
};

}  // namespace pst::ndb
