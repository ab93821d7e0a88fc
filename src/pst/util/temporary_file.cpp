#include "pst/util/temporary_file.h"

#include "pst/error.h"
#include "pst/util/environment.h"
#include "pst/util/utf8_path.h"

namespace pst::util {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}  // namespace

TemporaryFile::TemporaryFile(const std::string& what) {
    const auto named = environmentPath("TMPDIR");
    std::error_code error;
    const std::filesystem::path folder = named ? *named : std::filesystem::temp_directory_path(error);
    std::string reason = error.message();
    file_ = error ? nullptr : openTemporaryFileIn(folder, reason);
    if (!file_)
        throw Error(Status::WriteFailed,
                    "The temporary file of " + what + " could not be created in " + utf8Of(folder) + ": " + reason);
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);  // if refused, the stream keeps its own
}

TemporaryFile::~TemporaryFile() { std::fclose(file_); }

}  // namespace pst::util
