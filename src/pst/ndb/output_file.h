#pragma once
// The file a new store is written to. It is written under a partial name beside its own and
// takes its name at close, so that a file under that name is always finished (an existing path
// is refused and left untouched; see util/new_file.h).
//
// It is written front to back through a buffer, and full buffers are written by a thread of
// their own, so that the bytes go to the system while the next ones are built; a write that
// fails there fails every later call. Where the file system allows, buffers bypass the system's
// cache, which costs a copy, pages to be found and a write-back for every byte of a file that is
// only written: each starts and ends on the alignment such writes need, and the buffer is handed
// on where the writer says it will not come back to (settledBefore), so that the map page it
// fills in at the start of each stretch lands in the buffer still held. What is left over (the
// last bytes at a flush, and writes back to places already handed on) goes through the cache.
// Blocks taken over from a file encoded otherwise are re-encoded by that thread too, just before
// their buffer is written. The file is synced before the header that makes it a valid store is
// written.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "pst/ndb/block_recode.h"
#include "pst/util/aligned_bytes.h"
#include "pst/util/system_file.h"

namespace pst::ndb {

class OutputFile {
public:
    enum class Caching { BypassWherePossible, ThroughCache };

    // Throws pst::Error: Exists when the path names an existing file, Io for other refusals.
    // `ownerOnly`: only the owner may read the file (it holds what a password guards).
    OutputFile(const std::filesystem::path& path, bool ownerOnly,
               Caching caching = Caching::BypassWherePossible);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool bypassesCache() const { return bypass_.load(std::memory_order_relaxed); }

    // Writes bytes at an offset. Each call below throws pst::Error(WriteFailed) when an earlier
    // write could not be done.
    void write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // A block as another file stores it and what follows it (padding and trailer), re-encoded
    // as `recode` says before it reaches the file: by the writing thread, where the block goes
    // out whole with a buffer, else here.
    void writeRecoded(std::uint64_t offset, std::span<const std::uint8_t> stored,
                      std::span<const std::uint8_t> tail, const BlockRecode& recode);
    // No write before `offset` is to come until the file is finished: a place to cut the buffer.
    void settledBefore(std::uint64_t offset);
    // Grows the file with zeros (sparse where the OS can). Throws pst::Error(InvalidArgument)
    // for a size below what was written.
    void resize(std::uint64_t size);
    void flush();  // every byte written so far is with the OS when it returns
    void sync();   // flush, then ask the OS to put the bytes on disk
    void close();    // flush, close and give the file its name; further writes fail with Io
    void discard();  // close and remove the unfinished file

private:
    struct Patch {
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct PendingRecode {
        std::uint64_t offset = 0;
        std::uint64_t end = 0;  // past the block's trailer
        BlockRecode recode;
    };
    // A buffer's bytes, from an aligned offset, the blocks in them still to be re-encoded, and
    // the writes that came while it filled to places before it: those are written after it, in
    // the order they came.
    struct Chunk {
        std::uint64_t offset = 0;
        util::AlignedBytes bytes;
        std::vector<PendingRecode> recodes;
        std::vector<Patch> patches;
    };

    std::uint64_t bufferEnd() const { return bufferOffset_ + buffer_.size(); }
    // A write at or past the buffer's start.
    void writeFromBuffer(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void patch(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void append(std::span<const std::uint8_t> bytes);
    void appendZeros(std::uint64_t count);
    // Re-encodes now the blocks of the buffer still to be that lie in [start, end).
    void recodeNow(std::uint64_t start, std::uint64_t end);
    void makeRoom();
    // Queues the buffer's bytes before `cut` for the writing thread; those from the aligned
    // offset at or below `cut` on stay in the buffer.
    void handOver(std::uint64_t cut);
    void drain();  // waits until the writing thread has written every queued chunk
    void writeChunks();
    void writeChunk(Chunk& chunk);
    void writeThrough(std::uint64_t offset, std::span<const std::uint8_t> bytes, bool bypass);
    void throwIfFailed();
    void stopWriting();
    [[noreturn]] void fail(const char* action) const;

    std::filesystem::path path_;
    std::filesystem::path partialPath_;  // where the file is until close() names it
    util::SystemFile file_;
    // Whether chunks bypass the cache; the writing thread turns it off for good when the file
    // system refuses such a write after all. Only that thread switches the file's mode.
    std::atomic<bool> bypass_{false};
    bool bypassing_ = false;  // the file's mode now

    // Nothing at or past the buffer's end has been written yet: the file holds zeros there.
    util::AlignedBytes buffer_;
    std::uint64_t bufferOffset_ = 0;  // file offset of the buffer's first byte, aligned
    std::uint64_t settled_ = 0;       // what settledBefore() said last
    std::vector<PendingRecode> recodes_;  // in the buffer, by offset
    std::vector<Patch> patches_;          // to go with the buffer
    std::size_t patchBytes_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> queue_;
    std::vector<util::AlignedBytes> spare_;  // written buffers, for reuse
    bool busy_ = false;                      // the thread is writing a chunk
    bool stopping_ = false;
    std::string failure_;  // why a queued write failed; empty while none has
    std::thread writer_;
};

}  // namespace pst::ndb
