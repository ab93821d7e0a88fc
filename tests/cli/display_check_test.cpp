// Without a display, `quoravel FILE` and `quoravel` say so in one line and exit 1 instead of
// letting Qt abort.

#include "cli/display_check.h"
#include "cli_helpers.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

namespace {

// A named platform outweighs the displays: "xcb" with only a Wayland display has none to use,
// while with no platform named either display is enough. Options after a colon don't change the
// choice, and in a list such as "wayland;xcb" one usable entry suffices.
TEST(DisplayCheck, ThePlatformQtWouldPickDecides) {
    const struct {
        cli::DisplayEnvironment environment;
        bool hasDisplay;
    } cases[] = {
        {{"", "", ""}, false},
        {{"", ":0", ""}, true},
        {{"", "", "wayland-0"}, true},
        {{"xcb", "", "wayland-0"}, false},
        {{"xcb:nomitshm", ":0", ""}, true},
        {{"wayland", ":0", ""}, false},
        {{"wayland-egl", "", "wayland-1"}, true},
        {{"wayland;xcb", ":0", ""}, true},
        {{"wayland;xcb", "", ""}, false},
        {{"offscreen", "", ""}, true},
        {{"vnc:size=800x600", "", ""}, true},
    };
    for (const auto& c : cases) {
        const auto& e = c.environment;
        EXPECT_EQ(cli::HasDisplay(e), c.hasDisplay) << "'" << e.qpaPlatform << "' '" << e.display << "' '"
                                                    << e.waylandDisplay << "'";
    }
}

TEST(DisplayCheck, TheProgramTellsInsteadOfAborting) {
    // The displays and the platform are unset so that a desktop running the tests cannot open the
    // wizard. Standard error is joined to standard output because popen hands over only the
    // latter.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" QUORAVEL_BINARY "' '" +
                                test_support::SamplePath("pstsdk-sample1.pst") + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
    const int status = ::pclose(pipe);
    // An abort shows up as a signal here, or as the shell's 128 + 6 = 134, which the next check
    // rejects.
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said,
              "quoravel: cannot start the wizard without a display (DISPLAY or WAYLAND_DISPLAY); the command line "
              "needs none: see 'quoravel --help'\n");
}

}  // namespace
