#pragma once
// Positioned reads from a file opened in the operating system's read-only mode. Reads are
// thread-safe and never move a shared file position.

#include <cstdint>
#include <filesystem>
#include <span>

#include "pst/util/system_file.h"

namespace pst::ndb {

class FileReader {
public:
    // Throws pst::Error(Io) when the file cannot be opened, naming the path and the reason.
    explicit FileReader(const std::filesystem::path& path);
    virtual ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::uint64_t size() const { return size_; }

    // Fills `out` from `offset`. Throws pst::Error(Corrupt) when the range passes the end of the
    // file (a truncated file) and pst::Error(Io) when the system refuses the read.
    virtual void read(std::uint64_t offset, std::span<std::uint8_t> out) const;

protected:
    FileReader() = default;  // for test doubles that inject faults
    std::uint64_t size_ = 0;

private:
    util::SystemFile file_;
};

}  // namespace pst::ndb
