#pragma once
// Block reads that stay in one stretch of a file (a message's blocks, which most writers lay out
// together) are served from one window read ahead of them, so that a store copied block for block
// costs a system call per window instead of one per block. Reads that jump about go to the file as
// they are. Thread-safe.

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "pst/ndb/file_reader.h"

namespace pst::ndb {

class ReadAhead {
public:
    explicit ReadAhead(const FileReader& file) : file_(file) {}

    // As FileReader::read.
    void read(std::uint64_t offset, std::span<std::uint8_t> out);

private:
    bool inWindow(std::uint64_t offset, std::size_t size) const;

    const FileReader& file_;
    std::mutex mutex_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
    std::uint64_t nextExpected_ = UINT64_MAX;  // where the previous read ended
};

}  // namespace pst::ndb
