#include "pst/util/new_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pst/error.h"

namespace pst::util {
namespace {

bool nameTaken(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

std::string randomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
    return suffix;
}

[[noreturn]] void failed(const std::string& what, const std::filesystem::path& path) {
    throw Error(Status::Io, "Could not " + what + " " + path.string() + ": " + std::strerror(errno));
}

[[noreturn]] void finalNameTaken(const std::filesystem::path& path) {
    throw Error(Status::Exists, "A file already exists at " + path.string() + "; a new PST file is never written over it");
}

// Moves without replacing: renameat2 where the file system has it, else a hard link (the name
// is taken atomically either way), else a plain rename after a look (file systems with neither).
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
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

}  // namespace

PartialFile createPartialFile(const std::filesystem::path& finalPath, bool ownerOnly) {
    if (nameTaken(finalPath)) finalNameTaken(finalPath);
    const mode_t mode = ownerOnly ? 0600 : 0666;
    for (int attempt = 0; attempt < 16; ++attempt) {
        PartialFile file;
        file.path = finalPath.string() + "." + randomSuffix() + ".partial";
        // O_EXCL and O_NOFOLLOW: a name someone planted (a link above all) is never opened.
        file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file.fd >= 0) return file;
        if (errno != EEXIST) failed("create the file", finalPath);
    }
    failed("find a free name for the new file beside", finalPath);
}

void publishPartialFile(const std::filesystem::path& partialPath, const std::filesystem::path& finalPath) {
    if (!renameWithoutReplacing(partialPath, finalPath)) {
        if (errno == EEXIST)
            throw Error(Status::Exists, "A file appeared at " + finalPath.string() + " while the new PST file was written; "
                                        "the new file stays at " + partialPath.string());
        failed("give the finished file its name", finalPath);
    }
    syncFolderOf(finalPath);
}

}  // namespace pst::util
