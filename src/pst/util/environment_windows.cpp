#include "pst/util/environment.h"

#include <cstdlib>
#include <string>

namespace pst::util {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));  // names are ASCII
    const wchar_t* value = _wgetenv(wideName.c_str());
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace pst::util
