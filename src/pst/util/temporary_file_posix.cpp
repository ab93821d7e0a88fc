#include "pst/util/temporary_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pst/error.h"
#include "pst/util/environment.h"
#include "pst/util/utf8_path.h"

namespace pst::util {

std::FILE* createTemporaryFile(const std::string& what) {
    const auto named = environmentPath("TMPDIR");
    std::error_code error;
    const std::filesystem::path folder = named ? *named : std::filesystem::temp_directory_path(error);
    auto fail = [&](const std::string& reason) -> std::FILE* {
        throw Error(Status::WriteFailed,
                    "The temporary file of " + what + " could not be created in " + utf8Of(folder) + ": " + reason);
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

bool seekTemporaryFile(std::FILE* file, std::uint64_t offset) {
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace pst::util
