/*
 * Locates the sample files in the directory named by the build and helps tests name and compare
 * them.
 */
#include "support/samples.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test_support {

std::string SamplePath(const std::string& name) {
    // The path is tidied as text alone, so the file need not exist.
    return (std::filesystem::path(QUORAVEL_SAMPLES_DIR) / name).lexically_normal().string();
}

std::vector<std::string> ReadableSamples() {
    return {"aspose-PersonalStorageFile.pst", "aspose-passwordprotectedPST.pst", "aspose-source.pst",
            "javalibpst-dist-list.pst",       "javalibpst-passworded.pst",       "outlookpstrs-Empty.pst",
            "pstsdk-sample1.pst",             "pstsdk-submessage.pst",           "pstsdk-test_ansi.pst",
            "pstsdk-test_unicode.pst"};
}

std::string SampleTestName(const std::string& file) {
    std::string name = file.substr(0, file.rfind('.'));
    // Each other character becomes its own underscore: "javalibpst-dist-list.pst" gives
    // "javalibpst_dist_list".
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
