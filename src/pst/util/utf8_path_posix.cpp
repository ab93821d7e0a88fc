#include "pst/util/utf8_path.h"

namespace pst::util {

std::filesystem::path pathFromUtf8(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string utf8Of(const std::filesystem::path& path) { return path.string(); }

}  // namespace pst::util
