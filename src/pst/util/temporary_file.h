#pragma once
// An anonymous temporary file for what a store being written keeps out of memory. It lives in
// the folder TMPDIR names (the system's temporary folder when unset), so that a large store can
// be written where /tmp is small; it has no name from the start and goes when it is closed.

#include <cstdio>
#include <string>

namespace pst::util {

// Throws pst::Error(WriteFailed) naming `what` and the folder when it cannot be created.
std::FILE* createTemporaryFile(const std::string& what);

}  // namespace pst::util
