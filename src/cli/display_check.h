#pragma once
// Whether the wizard has a display to open on. Without one, Qt aborts with a message about
// reinstalling the application; the program says instead that the command line needs none.

#include <iosfwd>
#include <string>

namespace cli {

// The environment Qt picks its platform by; an unset variable is empty.
struct DisplayEnvironment {
    std::string qpaPlatform;     // QT_QPA_PLATFORM: "xcb", "wayland;xcb", "offscreen", ...
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY

    static DisplayEnvironment Current();
};

// An X or Wayland platform needs its server's variable; the platforms that draw without one
// (offscreen, minimal, the frame buffer and the rest) and names Qt alone knows are left to Qt.
// On Windows and macOS there is always a display.
bool HasDisplay(const DisplayEnvironment& environment);

// Tells on `err`, in one line, that there is no display and what works without one; false when
// there is a display.
bool TellWhenNoDisplay(std::ostream& err);

}  // namespace cli
