#include "pst/ndb/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pst/error.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

FileReader::FileReader(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the type is
    // checked right after, and reads of a regular file never block whatever the flag says.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        const int code = errno;
        throw Error(code == ENOENT ? Status::NotFound : Status::Io,
                    "Cannot open " + path.string() + ": " + std::strerror(code));
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw Error(Status::Io, "Cannot open " + path.string() + ": it is not a regular file");
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

void FileReader::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset > size_ || out.size() > size_ - offset) {
        throw Error(Status::Corrupt, "The file is damaged or incomplete: it ends at " +
                                         util::hex(size_) + " but a structure lies at " +
                                         util::hex(offset) + " to " + util::hex(offset + out.size()));
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const int code = got < 0 ? errno : EIO;
            throw Error(Status::Io, "Reading the file at " + util::hex(offset + done) +
                                        " failed: " + std::strerror(code));
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace pst::ndb
