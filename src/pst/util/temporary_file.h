#pragma once
// An anonymous temporary file for what a store being written keeps out of memory. It lives in
// the folder TMPDIR names (the system's temporary folder when unset), so that a large store can
// be written where /tmp is small; it goes when it is closed (on Linux it has no name from the
// start).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pst::util {

// Throws pst::Error(WriteFailed) naming `what` and the folder when it cannot be created.
std::FILE* createTemporaryFile(const std::string& what);

// Moves to `offset` of such a file, past 2 GiB too; false when the system refuses.
bool seekTemporaryFile(std::FILE* file, std::uint64_t offset);

// The platform's part of createTemporaryFile (temporary_file_posix.cpp,
// temporary_file_windows.cpp): such a file in `folder`, or nullptr with the system's `reason`.
std::FILE* openTemporaryFileIn(const std::filesystem::path& folder, std::string& reason);

}  // namespace pst::util
