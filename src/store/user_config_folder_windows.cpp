#include "store/user_config_folder.h"

#include "pst/util/environment.h"

namespace store {

std::filesystem::path UserConfigFolder() {
    if (auto appData = pst::util::environmentPath("APPDATA")) return *appData;
    return std::filesystem::temp_directory_path();
}

}  // namespace store
