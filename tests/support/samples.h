#pragma once
// The sample PST files the tests read, where the build says they are (never copied into the
// repository).

#include <string>

namespace test_support {

// The path of the sample `name`, without "." or ".." steps.
std::string SamplePath(const std::string& name);

}  // namespace test_support
