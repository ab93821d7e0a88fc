#include "cli/display_check.h"

#include <cstdlib>
#include <ostream>
#include <string_view>

namespace cli {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// One entry of QT_QPA_PLATFORM's list, its options ("xcb:option") left out.
[[maybe_unused]] bool PlatformCanStart(std::string_view platform, const DisplayEnvironment& environment) {
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") return !environment.display.empty();
    if (platform.starts_with("wayland")) return !environment.waylandDisplay.empty();
    return !platform.empty();
}

}  // namespace

DisplayEnvironment DisplayEnvironment::Current() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

bool HasDisplay([[maybe_unused]] const DisplayEnvironment& environment) {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    if (environment.qpaPlatform.empty()) return !environment.display.empty() || !environment.waylandDisplay.empty();
    // Qt tries the platforms of a list in turn.
    const std::string_view list = environment.qpaPlatform;
    for (std::size_t start = 0;;) {
        const auto end = list.find(';', start);
        if (PlatformCanStart(list.substr(start, end - start), environment)) return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
#endif
}

bool TellWhenNoDisplay(std::ostream& err) {
    if (HasDisplay(DisplayEnvironment::Current())) return false;
    err << "quoravel: cannot start the wizard without a display (DISPLAY or WAYLAND_DISPLAY); "
           "the command line needs none: see 'quoravel --help'\n";
    return true;
}

}  // namespace cli
