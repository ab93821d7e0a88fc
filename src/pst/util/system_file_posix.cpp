#include "pst/util/system_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace pst::util {
namespace {

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

bool nameTaken(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

#ifdef __linux__
bool onLocalDisk(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    switch (info.f_type) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}
#endif

}  // namespace

SystemError lastSystemError() {
    const int code = errno;
    return {code == ENOENT, code == EEXIST, std::strerror(code)};
}

SystemFile::~SystemFile() {
    if (isOpen()) ::close(fdOf(handle_));
}

SystemFile::SystemFile(SystemFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
    if (this != &other) {
        if (isOpen()) ::close(fdOf(handle_));
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

bool SystemFile::openForReading(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; reads of a
    // regular file never block whatever the flag says.
    handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return isOpen();
}

bool SystemFile::createNew(const std::filesystem::path& path, bool ownerOnly) {
    // O_EXCL and O_NOFOLLOW: a name someone planted (a link above all) is never opened.
    handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    return isOpen();
}

bool SystemFile::isRegularFile() const {
    struct stat info {};
    return ::fstat(fdOf(handle_), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t SystemFile::size() const {
    struct stat info {};
    return ::fstat(fdOf(handle_), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::int64_t SystemFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    for (;;) {
        const ssize_t got = ::pread(fdOf(handle_), out.data(), out.size(), static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool SystemFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fdOf(handle_), bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SystemFile::writeDirect(bool on) {
#ifdef __linux__
    const int fd = fdOf(handle_);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    const int wanted = on ? flags | O_DIRECT : flags & ~O_DIRECT;
    if (wanted == flags) return true;
    if (on && !onLocalDisk(fd)) return false;
    return ::fcntl(fd, F_SETFL, wanted) == 0;
#else
    return !on;
#endif
}

bool SystemFile::resize(std::uint64_t size) { return ::ftruncate(fdOf(handle_), static_cast<off_t>(size)) == 0; }

bool SystemFile::sync() { return ::fsync(fdOf(handle_)) == 0; }

void SystemFile::startWriteBack(std::uint64_t offset, std::uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fdOf(handle_), static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
    (void)offset;
    (void)length;
#endif
}

bool SystemFile::close() { return ::close(fdOf(std::exchange(handle_, kClosed))) == 0; }

// renameat2 where the file system has it, else a hard link (the name is taken atomically either
// way), else a plain rename after a look (file systems with neither).
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());  // the file has its name; a second name left over is only untidy
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    if (nameTaken(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void syncFolderOf(const std::filesystem::path& path) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the name stands; only its lasting through a crash is less sure
    ::fsync(fd);
    ::close(fd);
}

}  // namespace pst::util
