#pragma once
// Where the user's settings go: $XDG_CONFIG_HOME, else ~/.config on Linux; %APPDATA% (the
// roaming application data folder) on Windows. The system's temporary folder when the
// environment names none.

#include <filesystem>

namespace store {

std::filesystem::path UserConfigFolder();

}  // namespace store
