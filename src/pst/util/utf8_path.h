#pragma once
// Paths and the UTF-8 text the engine, the store and the command line keep them in. On Linux a
// path is its bytes and these are plain conversions; on Windows a path is UTF-16, and a path of
// 248 characters or more (where CreateDirectory stops) takes its extended form, \\?\C:\..., which
// the system accepts at any length.

#include <filesystem>
#include <string>
#include <string_view>

namespace pst::util {

std::filesystem::path pathFromUtf8(std::string_view utf8);

// The path as UTF-8 for messages and for the run's texts; without the extended form's prefix.
std::string utf8Of(const std::filesystem::path& path);

}  // namespace pst::util
