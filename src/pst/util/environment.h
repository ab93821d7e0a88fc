#pragma once
// A path the environment names (TMPDIR, APPDATA, ...), read as the system keeps it: bytes on
// Linux, UTF-16 on Windows, so that a folder such as C:\Users\Åsa comes through whole.

#include <filesystem>
#include <optional>

namespace pst::util {

// nullopt when the variable is unset or empty.
std::optional<std::filesystem::path> environmentPath(const char* name);

}  // namespace pst::util
