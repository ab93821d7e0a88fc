#include "pst/util/temporary_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pst/error.h"

namespace pst::util {

std::FILE* createTemporaryFile(const std::string& what) {
    const char* named = std::getenv("TMPDIR");
    std::error_code error;
    const std::filesystem::path folder = named && *named ? std::filesystem::path(named) : std::filesystem::temp_directory_path(error);
    auto fail = [&](const std::string& reason) -> std::FILE* {
        throw Error(Status::WriteFailed,
                    "The temporary file of " + what + " could not be created in " + folder.string() + ": " + reason);
    };
    if (error) return fail(error.message());
    std::string path = (folder / "quoravel-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return fail(std::strerror(errno));
    ::unlink(path.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        const int code = errno;
        ::close(fd);
        return fail(std::strerror(code));
    }
    return file;
}

}  // namespace pst::util
