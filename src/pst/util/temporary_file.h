#pragma once
// An anonymous temporary file for what a store being written keeps out of memory. It lives in
// the folder TMPDIR names (the system's temporary folder when unset), so that a large store can
// be written where /tmp is small; it goes when it is closed (on Linux it has no name from the
// start).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace pst::util {

// Read and written through the C library's stream, with a buffer larger than its own (a page):
// a copy of 100,000 items made some 22,000 system calls on its temporary files with that.
class TemporaryFile {
public:
    // Throws pst::Error(WriteFailed) naming `what` and the folder when it cannot be created.
    explicit TemporaryFile(const std::string& what);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* get() const { return file_; }

private:
    std::unique_ptr<char[]> buffer_;  // the stream's, freed after it is closed
    std::FILE* file_ = nullptr;
};

// Moves to `offset` of such a file, past 2 GiB too; false when the system refuses.
bool seekTemporaryFile(std::FILE* file, std::uint64_t offset);

// The platform's part of createTemporaryFile (temporary_file_posix.cpp,
// temporary_file_windows.cpp): such a file in `folder`, or nullptr with the system's `reason`.
std::FILE* openTemporaryFileIn(const std::filesystem::path& folder, std::string& reason);

}  // namespace pst::util
