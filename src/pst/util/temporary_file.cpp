#include "pst/util/temporary_file.h"

#include "pst/error.h"
#include "pst/util/environment.h"
#include "pst/util/utf8_path.h"

namespace pst::util {

std::FILE* createTemporaryFile(const std::string& what) {
    const auto named = environmentPath("TMPDIR");
    std::error_code error;
    const std::filesystem::path folder = named ? *named : std::filesystem::temp_directory_path(error);
    std::string reason = error.message();
    std::FILE* file = error ? nullptr : openTemporaryFileIn(folder, reason);
    if (!file)
        throw Error(Status::WriteFailed,
                    "The temporary file of " + what + " could not be created in " + utf8Of(folder) + ": " + reason);
    return file;
}

}  // namespace pst::util
