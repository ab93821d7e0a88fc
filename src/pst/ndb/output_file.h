#pragma once
// The file a new store is written to. It is written under a partial name beside its own and
// takes its name at close, so that a file under that name is always finished (an existing path
// is refused and left untouched; see util/new_file.h). It is written mostly sequentially
// through a buffer. Full buffers are written by a
// thread of their own, so that copying bytes into the OS overlaps with building the next ones;
// a write that fails there fails every later call. The file is synced before the header that
// makes it a valid store is written; each buffer written is handed on to the disk at once, so
// that this sync finds little left to do.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "pst/util/system_file.h"

namespace pst::ndb {

class OutputFile {
public:
    // Throws pst::Error: Exists when the path names an existing file, Io for other refusals.
    // `ownerOnly`: only the owner may read the file (it holds what a password guards).
    OutputFile(const std::filesystem::path& path, bool ownerOnly);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes bytes at an offset. Writes that continue the previous one are buffered. Each call
    // below throws pst::Error(Io) when an earlier write could not be done.
    void write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void resize(std::uint64_t size);  // grows the file with zeros (sparse where the OS can)
    void flush();  // every byte written so far is with the OS when it returns
    void sync();   // flush, then ask the OS to put the bytes on disk
    void close();    // flush, close and give the file its name; further writes fail with Io
    void discard();  // close and remove the unfinished file

private:
    struct Patch {
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };
    // A buffer's bytes and the small writes that came while it filled to places before it (the
    // map page at the start of each stretch the bytes fill, written once the stretch is full):
    // those are written after it, in the order they came.
    struct Chunk {
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
        std::vector<Patch> patches;
    };

    void handOver();  // queues the buffer for the writing thread
    void drain();     // waits until the writing thread has written every queued chunk
    void writeChunks();
    void writeThrough(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void throwIfFailed();
    void stopWriting();
    [[noreturn]] void fail(const char* action) const;

    std::filesystem::path path_;
    std::filesystem::path partialPath_;  // where the file is until close() names it
    util::SystemFile file_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
    std::vector<Patch> patches_;      // to go with the buffer
    std::size_t patchBytes_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> queue_;
    std::vector<std::vector<std::uint8_t>> spare_;  // written buffers, for reuse
    bool busy_ = false;                             // the thread is writing a chunk
    bool stopping_ = false;
    std::string failure_;  // why a queued write failed; empty while none has
    std::thread writer_;
};

}  // namespace pst::ndb
