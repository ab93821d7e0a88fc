#include "support/scratch_folder.h"

#include "support/samples.h"

#include <unistd.h>

namespace test_support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    // The process id keeps tests that run side by side apart, the serial the folders of one test.
    static int serial = 0;
    m_path = fs::temp_directory_path() /
             ("quoravel-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(m_path);  // left behind by an earlier process of the same id
    fs::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::CopySample(const std::string& name) const {
    const fs::path copy = m_path / fs::path(name).filename();
    fs::copy_file(SamplePath(name), copy);
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return copy.string();
}

}  // namespace test_support
