#pragma once
// The fuzzer's bytes as a file the engine can open: each process writes its own scratch file
// (and may name a second one for a copy), so that parallel fuzzing jobs never share one.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzz {

inline std::string ScratchPath(const char* suffix = ".pst") {
    return "/tmp/quoravel-fuzz-" + std::to_string(getpid()) + suffix;
}

// Writes the bytes to ScratchPath(); false when that cannot be done (nothing to test then).
inline bool WriteInput(const std::uint8_t* data, std::size_t size) {
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace fuzz
