#pragma once
// The sample PST files the tests read, where the build says they are (never copied into the
// repository), and the bytes of a file, to show that a test left a sample as it was.

#include <string>
#include <vector>

namespace test_support {

// The path of the sample `name`, without "." or ".." steps.
std::string SamplePath(const std::string& name);

// Every sample the engine reads (the one with a damaged header is left out).
std::vector<std::string> ReadableSamples();

// A test name from a sample's file name ("aspose-source.pst" -> "aspose_source").
std::string SampleTestName(const std::string& file);

std::vector<char> ReadBytes(const std::string& path);

}  // namespace test_support
