#pragma once

namespace wizard {

// Window title of every page and caption of every message box.
inline constexpr const char* kAppTitle = "Quoravel x64 v2.0";

}  // namespace wizard
