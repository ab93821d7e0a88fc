#include "runs/source_size.h"

#include <filesystem>
#include <fstream>

#include "pst/util/utf8_path.h"

namespace runs {

std::string SourceSizeText(const std::string& path) {
    const std::filesystem::path file = pst::util::pathFromUtf8(path);
    std::error_code error;
    // Opening a FIFO would wait for a writer; a file that is not regular has no size to show.
    if (!std::filesystem::is_regular_file(file, error)) return {};
    if (!std::ifstream(file, std::ios::binary)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return {};
    return std::to_string(size);
}

}  // namespace runs
