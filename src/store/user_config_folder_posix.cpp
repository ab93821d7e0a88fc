#include "store/user_config_folder.h"

#include "pst/util/environment.h"

namespace store {

std::filesystem::path UserConfigFolder() {
    if (auto config = pst::util::environmentPath("XDG_CONFIG_HOME")) return *config;
    if (auto home = pst::util::environmentPath("HOME")) return *home / ".config";
    return std::filesystem::temp_directory_path();
}

}  // namespace store
