#include "runs/source_size.h"

#include <filesystem>
#include <fstream>

namespace runs {

std::string SourceSizeText(const std::string& path) {
    std::error_code error;
    // Opening a FIFO would wait for a writer; a file that is not regular has no size to show.
    if (!std::filesystem::is_regular_file(path, error)) return {};
    if (!std::ifstream(path, std::ios::binary)) return {};
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return {};
    return std::to_string(size);
}

}  // namespace runs
