#include "pst/ndb/output_file.h"

#include <algorithm>

#include "pst/error.h"
#include "pst/util/new_file.h"
#include "pst/util/utf8_path.h"

namespace pst::ndb {

namespace {
constexpr std::uint64_t kAlignment = util::AlignedBytes::kAlignment;
// A buffer is handed on at the first settled place past this many bytes. It holds more, so that
// a writer settling every quarter megabyte (each AMap stretch) never finds it full.
constexpr std::size_t kHandOverBytes = 1 << 20;
constexpr std::size_t kBufferCapacity = kHandOverBytes + kHandOverBytes / 2;
// Buffers waiting for the thread: enough to keep it busy, few enough to bound memory.
constexpr std::size_t kMaxQueued = 4;
// Writes to places before the buffer that go with it (see Chunk).
constexpr std::size_t kMaxPatchBytes = 64 * 1024;
// A write this far past the buffer's end starts a buffer of its own; a nearer one is preceded
// by the zeros between.
constexpr std::uint64_t kLongestGapFilled = 64 * 1024;

std::uint64_t alignDown(std::uint64_t offset) { return offset - offset % kAlignment; }
}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path, bool ownerOnly, Caching caching)
    : path_(path), buffer_(kBufferCapacity) {
    util::PartialFile partial = util::createPartialFile(path, ownerOnly);
    file_ = std::move(partial.file);
    partialPath_ = std::move(partial.path);
    bypassing_ = caching == Caching::BypassWherePossible && file_.writeDirect(true);
    bypass_ = bypassing_;
    writer_ = std::thread([this] { writeChunks(); });
}

OutputFile::~OutputFile() { stopWriting(); }

void OutputFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (!file_.isOpen()) throw Error(Status::Io, "The file " + util::utf8Of(path_) + " is already closed");
    if (offset == bufferEnd() && bytes.size() <= buffer_.room()) {
        buffer_.append(bytes);
        return;
    }
    // What goes before the buffer is patched in last: the buffer may be handed on meanwhile,
    // which only moves it further on.
    const auto before = offset < bufferOffset_
                            ? static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), bufferOffset_ - offset))
                            : std::size_t{0};
    writeFromBuffer(offset + before, bytes.subspan(before));
    if (before > 0) patch(offset, bytes.first(before));
}

void OutputFile::writeRecoded(std::uint64_t offset, std::span<const std::uint8_t> stored,
                              std::span<const std::uint8_t> tail, const BlockRecode& recode) {
    const std::size_t size = stored.size() + tail.size();
    if (!file_.isOpen() || offset != bufferEnd() || size > buffer_.capacity() / 2) {
        // Not where the buffer goes on (a block written again after one was taken back): here.
        std::vector<std::uint8_t> block(stored.begin(), stored.end());
        block.insert(block.end(), tail.begin(), tail.end());
        recodeBlock(block, recode);
        write(offset, block);
        return;
    }
    if (buffer_.room() < size) makeRoom();
    buffer_.append(stored);
    buffer_.append(tail);
    recodes_.push_back({offset, offset + size, recode});
}

void OutputFile::recodeNow(std::uint64_t start, std::uint64_t end) {
    std::erase_if(recodes_, [&](const PendingRecode& r) {
        if (r.end <= start || r.offset >= end) return false;
        const std::span<std::uint8_t> block(buffer_.data() + (r.offset - bufferOffset_), r.end - r.offset);
        recodeBlock(block, r.recode);
        return true;
    });
}

void OutputFile::writeFromBuffer(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // Back into what the buffer holds: each such write would otherwise cost a chunk of its own.
    if (!bytes.empty() && offset < bufferEnd()) {
        const auto inside = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), bufferEnd() - offset));
        // A block still to be re-encoded is so before anything lands on it.
        if (!recodes_.empty() && recodes_.back().end > offset) recodeNow(offset, offset + inside);
        buffer_.overwrite(static_cast<std::size_t>(offset - bufferOffset_), bytes.first(inside));
        offset += inside;
        bytes = bytes.subspan(inside);
    }
    if (bytes.empty()) return;
    if (offset - bufferEnd() > kLongestGapFilled) {
        handOver(bufferEnd());
        buffer_.clear();
        bufferOffset_ = alignDown(offset);
    }
    appendZeros(offset - bufferEnd());
    append(bytes);
}

void OutputFile::patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (!patches_.empty() && patchBytes_ + bytes.size() > kMaxPatchBytes) handOver(alignDown(bufferEnd()));
    patches_.push_back({offset, {bytes.begin(), bytes.end()}});
    patchBytes_ += bytes.size();
}

void OutputFile::append(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (buffer_.room() == 0) makeRoom();
        const std::size_t n = std::min(bytes.size(), buffer_.room());
        buffer_.append(bytes.first(n));
        bytes = bytes.subspan(n);
    }
}

void OutputFile::appendZeros(std::uint64_t count) {
    while (count > 0) {
        if (buffer_.room() == 0) makeRoom();
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer_.room()));
        buffer_.appendZeros(n);
        count -= n;
    }
}

// A full buffer is cut where the writer settled last, if that leaves room enough, else at its
// last aligned offset.
void OutputFile::makeRoom() {
    const std::uint64_t settledCut = alignDown(std::min(settled_, bufferEnd()));
    const bool settledFrees = settledCut > bufferOffset_ && settledCut - bufferOffset_ >= buffer_.capacity() / 2;
    handOver(settledFrees ? settledCut : alignDown(bufferEnd()));
}

void OutputFile::settledBefore(std::uint64_t offset) {
    settled_ = offset;
    const std::uint64_t cut = alignDown(std::min(offset, bufferEnd()));
    if (cut > bufferOffset_ && cut - bufferOffset_ >= kHandOverBytes) handOver(cut);
}

void OutputFile::handOver(std::uint64_t cut) {
    std::unique_lock lock(mutex_);
    if (!failure_.empty()) throw Error(Status::WriteFailed, failure_);
    if (cut == bufferOffset_ && patches_.empty()) return;
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    util::AlignedBytes next;
    if (!spare_.empty()) {
        next = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    if (next.capacity() == 0) next = util::AlignedBytes(kBufferCapacity);
    const std::uint64_t keptFrom = alignDown(cut);
    // The bytes between go both ways: a block among them is re-encoded before they part.
    recodeNow(keptFrom, cut);
    const auto goesOn = std::partition_point(recodes_.begin(), recodes_.end(),
                                             [&](const PendingRecode& r) { return r.end <= keptFrom; });
    std::vector<PendingRecode> stay(goesOn, recodes_.end());
    recodes_.erase(goesOn, recodes_.end());
    next.append(buffer_.bytes().subspan(static_cast<std::size_t>(keptFrom - bufferOffset_)));
    buffer_.truncate(static_cast<std::size_t>(cut - bufferOffset_));
    Chunk chunk{bufferOffset_, std::move(buffer_), std::move(recodes_), std::move(patches_)};
    buffer_ = std::move(next);
    bufferOffset_ = keptFrom;
    recodes_ = std::move(stay);
    patches_.clear();
    patchBytes_ = 0;
    lock.lock();
    queue_.push_back(std::move(chunk));
    changed_.notify_all();
}

void OutputFile::drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || !failure_.empty(); });
    if (!failure_.empty()) throw Error(Status::WriteFailed, failure_);
}

void OutputFile::throwIfFailed() {
    std::lock_guard lock(mutex_);
    if (!failure_.empty()) throw Error(Status::WriteFailed, failure_);
}

void OutputFile::writeChunks() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Chunk chunk = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error;
        try {
            writeChunk(chunk);
        } catch (const Error& e) {
            error = e.what();
        }
        lock.lock();
        busy_ = false;
        if (!error.empty() && failure_.empty()) failure_ = error;
        chunk.bytes.clear();
        spare_.push_back(std::move(chunk.bytes));
        changed_.notify_all();
    }
}

// The chunk's whole aligned units bypass the cache where they may; its last bytes and its patches,
// which start or end off the alignment, go through it.
void OutputFile::writeChunk(Chunk& chunk) {
    for (const auto& r : chunk.recodes) {
        recodeBlock({chunk.bytes.data() + (r.offset - chunk.offset), r.end - r.offset}, r.recode);
    }
    const auto bytes = chunk.bytes.bytes();
    const std::size_t whole = bytes.size() - bytes.size() % kAlignment;
    const bool bypass = bypass_.load(std::memory_order_relaxed);
    writeThrough(chunk.offset, bytes.first(whole), bypass);
    writeThrough(chunk.offset + whole, bytes.subspan(whole), false);
    for (const auto& patch : chunk.patches) writeThrough(patch.offset, patch.bytes, false);
    if (!bypass) file_.startWriteBack(chunk.offset, bytes.size());
}

void OutputFile::writeThrough(std::uint64_t offset, std::span<const std::uint8_t> bytes, bool bypass) {
    if (bytes.empty()) return;
    if (bypass != bypassing_ && file_.writeDirect(bypass)) bypassing_ = bypass;
    if (file_.writeAt(offset, bytes)) return;
    if (bypassing_ && file_.writeDirect(false)) {
        // The file system refused such a write after all: through the cache from now on.
        bypassing_ = false;
        bypass_ = false;
        if (file_.writeAt(offset, bytes)) return;
    }
    fail("write");
}

void OutputFile::stopWriting() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    writer_.join();
}

void OutputFile::resize(std::uint64_t size) {
    if (size < bufferEnd()) {
        throw Error(Status::InvalidArgument, "The file " + util::utf8Of(path_) + " cannot shrink to " +
                                                 std::to_string(size) + " bytes");
    }
    flush();
    if (!file_.resize(size)) fail("grow");
}

void OutputFile::flush() {
    handOver(bufferEnd());
    drain();
}

void OutputFile::sync() {
    flush();
    if (!file_.sync()) fail("sync");
}

void OutputFile::close() {
    if (!file_.isOpen()) return;
    flush();
    stopWriting();
    throwIfFailed();
    if (!file_.close()) fail("close");
    util::publishPartialFile(partialPath_, path_);
}

void OutputFile::discard() {
    stopWriting();
    if (file_.isOpen()) file_.close();
    std::error_code ignored;
    std::filesystem::remove(partialPath_, ignored);
}

// Once a write has failed (a full disk above all) the store cannot be finished.
void OutputFile::fail(const char* action) const {
    throw Error(Status::WriteFailed, std::string("Could not ") + action + " the file " + util::utf8Of(path_) +
                                ": " + util::lastSystemError().text);
}

}  // namespace pst::ndb
