#include "pst/util/temporary_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pst::util {

// The file loses its name as soon as it is made, so it goes however the process ends.
std::FILE* openTemporaryFileIn(const std::filesystem::path& folder, std::string& reason) {
    std::string path = (folder / "quoravel-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    ::unlink(path.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

bool seekTemporaryFile(std::FILE* file, std::uint64_t offset) {
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace pst::util
