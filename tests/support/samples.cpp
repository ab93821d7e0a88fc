#include "support/samples.h"

#include <filesystem>

namespace test_support {

std::string SamplePath(const std::string& name) {
    return (std::filesystem::path(QUORAVEL_SAMPLES_DIR) / name).lexically_normal().string();
}

}  // namespace test_support
