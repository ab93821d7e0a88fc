#pragma once
// Making a new file safely where other users may also write (a shared destination): the file is
// written under a partial name of its own and takes its final name only once it is finished, so
// that every file under a final name is whole. Neither step ever follows a link or replaces what
// stands at a name.

#include <filesystem>
#include <string>

#include "pst/util/system_file.h"

namespace pst::util {

struct PartialFile {
    SystemFile file;
    std::filesystem::path path;  // "<final name>.<random>.partial"
};

// Creates a partial file for `finalPath`: readable by the owner only when `ownerOnly` (it will
// hold something a password guards), else as the user's umask says. Throws pst::Error: Exists when
// something already stands at `finalPath`, Io when the file cannot be made.
PartialFile createPartialFile(const std::filesystem::path& finalPath, bool ownerOnly);

// Gives the closed partial file its final name, and makes the name last (the folder is synced).
// Throws pst::Error(Exists) when something took the final name meanwhile (the partial file then
// stays, with everything in it), Io for other failures.
void publishPartialFile(const std::filesystem::path& partialPath, const std::filesystem::path& finalPath);

}  // namespace pst::util
