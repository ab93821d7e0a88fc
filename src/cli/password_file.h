#pragma once
// Passwords given to the command line come from a file, never from an argument that every
// process list would show.

#include <string>

namespace cli {

// The file's first line, without its line break; throws CommandError when it cannot be read or
// its first line is longer than any password (a device such as /dev/zero never ends one).
std::string ReadPasswordFile(const std::string& path);

// The same for the password of new files, which may not be empty: an empty file would otherwise
// quietly leave the new files unprotected.
std::string ReadNewPasswordFile(const std::string& path);

}  // namespace cli
