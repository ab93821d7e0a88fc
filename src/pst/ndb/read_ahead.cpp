#include "pst/ndb/read_ahead.h"

#include <algorithm>

namespace pst::ndb {

namespace {
constexpr std::uint64_t kChunkSize = ReadAhead::kFixedChunks;
// A read this close to where the previous one ended belongs to the same stretch of blocks: past
// it (padding, pages between blocks, the messages of other folders a folder's copy skips) or back
// within it (writers put a node's data tree and subnode tree after the blocks they list).
constexpr std::uint64_t kForwardSlack = 4 << 20;
constexpr std::uint64_t kBackwardSlack = 512 * 1024;

std::uint64_t chunkStart(std::uint64_t offset) { return offset - offset % kChunkSize; }
}  // namespace

bool ReadAhead::near(std::uint64_t offset) const {
    const std::uint64_t next = nextExpected_.load(std::memory_order_relaxed);
    return next != UINT64_MAX && offset <= next + kForwardSlack && offset + kBackwardSlack >= next;
}

void ReadAhead::expect(std::uint64_t start, std::uint64_t end) {
    std::lock_guard lock(mutex_);
    const bool bounded = start < end && end - start <= kLongestStretch;
    expectedStart_ = bounded ? start : 0;
    expectedEnd_ = bounded ? end : 0;
}

void ReadAhead::readAhead(std::uint64_t start, std::uint64_t end) {
    if (start >= end || end > file_.size() || end - start > ReadAheadRing::kBytes) return;
    std::span<std::uint8_t> room;
    {
        std::lock_guard lock(ringLock_);
        room = readAhead_.room(static_cast<std::size_t>(end - start));
    }
    file_.read(start, room);
    std::lock_guard lock(ringLock_);
    readAhead_.filled(start, room);
}

const ReadAhead::Chunk* ReadAhead::chunkAt(std::uint64_t at) {
    for (auto& chunk : chunks_) {
        if (chunk.start != UINT64_MAX && at >= chunk.start && at - chunk.start < chunk.size) {
            chunk.lastUse = ++uses_;
            return &chunk;
        }
    }
    std::uint64_t start = chunkStart(at);
    if (expected(at)) {
        // Inside the expected stretch: chunks laid from its start and cut at its end.
        start = expectedStart_ + (at - expectedStart_) / largestChunk_ * largestChunk_;
        window_ = std::min(largestChunk_, expectedEnd_ - start);
        streakEnd_ = UINT64_MAX;
    } else {
        // Reads that go on past the last chunk read take twice as much at once, up to the
        // largest chunk: a message's blocks in fewer system calls, and little read past its end.
        window_ = start == streakEnd_ ? std::min(window_ * 2, largestChunk_) : kChunkSize;
        streakEnd_ = start + window_;
    }
    if (start >= file_.size()) return nullptr;
    Chunk& oldest = *std::min_element(chunks_.begin(), chunks_.end(),
                                      [](const Chunk& a, const Chunk& b) { return a.lastUse < b.lastUse; });
    oldest.start = UINT64_MAX;
    if (!oldest.buffer) oldest.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(largestChunk_);
    oldest.size = static_cast<std::size_t>(std::min(window_, file_.size() - start));
    try {
        file_.read(start, {oldest.buffer.get(), oldest.size});
    } catch (...) {
        return nullptr;  // the caller's own read reports what is wrong
    }
    oldest.start = start;
    oldest.lastUse = ++uses_;
    return &oldest;
}

template <typename Take>
std::size_t ReadAhead::fromChunks(std::uint64_t offset, std::size_t size, Take take) {
    {
        std::lock_guard ring(ringLock_);
        if (const auto ahead = readAhead_.find(offset, size); !ahead.empty()) {
            take(ahead);
            nextExpected_.store(offset + size, std::memory_order_relaxed);
            return size;
        }
    }
    std::lock_guard lock(mutex_);
    const bool wanted = (expected(offset) || near(offset)) && size < kChunkSize;
    nextExpected_.store(offset + size, std::memory_order_relaxed);
    std::size_t done = 0;
    while (wanted && done < size) {
        const std::uint64_t at = offset + done;
        const Chunk* chunk = chunkAt(at);
        if (!chunk || at - chunk->start >= chunk->size) break;
        const std::size_t from = static_cast<std::size_t>(at - chunk->start);
        const std::size_t count = std::min(size - done, chunk->size - from);
        take(chunk->bytes().subspan(from, count));
        done += count;
    }
    return done;
}

bool ReadAhead::lend(std::uint64_t offset, std::size_t size,
                     const std::function<void(std::span<const std::uint8_t>)>& use) {
    std::lock_guard ring(ringLock_);
    const auto ahead = readAhead_.find(offset, size);
    if (ahead.empty()) return false;
    nextExpected_.store(offset + size, std::memory_order_relaxed);
    use(ahead);
    return true;
}

void ReadAhead::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t at = 0;
    const std::size_t done = fromChunks(offset, out.size(), [&](std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += bytes.size();
    });
    if (done < out.size()) file_.read(offset, out);  // also what reports a read past the end
}

std::vector<std::uint8_t> ReadAhead::read(std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> out;
    out.reserve(size);
    fromChunks(offset, size, [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
    if (out.size() < size) {
        out.resize(size);
        file_.read(offset, out);
    }
    return out;
}

}  // namespace pst::ndb
