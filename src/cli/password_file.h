#pragma once
// Passwords given to the command line come from a file, never from an argument that every
// process list would show. The file "-" is standard input, as a pipe or a here-document gives it.

#include <optional>
#include <string>

namespace cli {

inline const std::string kStandardInput = "-";

// The file's first line, without its line break; throws CommandError when it cannot be read or
// its first line is longer than any password (a device such as /dev/zero never ends one).
std::string ReadPasswordFile(const std::string& path);

// The same for the password of new files, which may not be empty: an empty file would otherwise
// quietly leave the new files unprotected.
std::string ReadNewPasswordFile(const std::string& path);

// Standard input holds one password: a second read would find its second line, or nothing.
// Throws UsageError when both password files are "-".
void RefuseTwoFromStandardInput(const std::optional<std::string>& passwordFile,
                                const std::optional<std::string>& newPasswordFile);

}  // namespace cli
