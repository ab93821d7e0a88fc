#include "pst/util/environment.h"

#include <cstdlib>

namespace pst::util {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace pst::util
