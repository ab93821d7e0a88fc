#include "pst/ndb/output_file.h"

#include <algorithm>

#include "pst/error.h"
#include "pst/util/new_file.h"
#include "pst/util/utf8_path.h"

namespace pst::ndb {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
// Buffers waiting for the thread: enough to keep it busy, few enough to bound memory.
constexpr std::size_t kMaxQueued = 4;
// Small writes to places before the buffer that go with it (see Chunk).
constexpr std::size_t kMaxPatchBytes = 64 * 1024;
}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path, bool ownerOnly) : path_(path) {
    util::PartialFile partial = util::createPartialFile(path, ownerOnly);
    file_ = std::move(partial.file);
    partialPath_ = std::move(partial.path);
    buffer_.reserve(kBufferSize);
    writer_ = std::thread([this] { writeChunks(); });
}

OutputFile::~OutputFile() { stopWriting(); }

void OutputFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (!file_.isOpen()) throw Error(Status::Io, "The file " + util::utf8Of(path_) + " is already closed");
    // Writes back into what the buffer holds, or a little before it, do not cut it short: each
    // would cost the thread a chunk and a wake-up of its own.
    if (offset >= bufferOffset_ && offset + bytes.size() <= bufferOffset_ + buffer_.size()) {
        std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset - bufferOffset_));
        return;
    }
    if (!buffer_.empty() && offset + bytes.size() <= bufferOffset_ && patchBytes_ + bytes.size() <= kMaxPatchBytes) {
        patches_.push_back({offset, {bytes.begin(), bytes.end()}});
        patchBytes_ += bytes.size();
        return;
    }
    const bool continues = offset == bufferOffset_ + buffer_.size();
    if (!continues || buffer_.size() + bytes.size() > kBufferSize) {
        handOver();
        bufferOffset_ = offset;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

void OutputFile::handOver() {
    std::unique_lock lock(mutex_);
    if (!failure_.empty()) throw Error(Status::WriteFailed, failure_);
    if (buffer_.empty()) return;
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    const std::uint64_t next = bufferOffset_ + buffer_.size();
    queue_.push_back({bufferOffset_, std::move(buffer_), std::move(patches_)});
    buffer_.clear();
    patches_.clear();
    patchBytes_ = 0;
    if (!spare_.empty()) {
        buffer_ = std::move(spare_.back());
        spare_.pop_back();
    }
    buffer_.reserve(kBufferSize);
    bufferOffset_ = next;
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
            writeThrough(chunk.offset, chunk.bytes);
            for (const auto& patch : chunk.patches) writeThrough(patch.offset, patch.bytes);
            file_.startWriteBack(chunk.offset, chunk.bytes.size());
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
    flush();
    if (!file_.resize(size)) fail("grow");
}

void OutputFile::flush() {
    handOver();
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

void OutputFile::writeThrough(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (!file_.writeAt(offset, bytes)) fail("write");
}

// Once a write has failed (a full disk above all) the store cannot be finished.
void OutputFile::fail(const char* action) const {
    throw Error(Status::WriteFailed, std::string("Could not ") + action + " the file " + util::utf8Of(path_) +
                                ": " + util::lastSystemError().text);
}

}  // namespace pst::ndb
