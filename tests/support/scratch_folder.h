#pragma once
// A fresh folder of its own under the system's temporary folder for what a test writes, and
// private copies of samples in it; removed with everything in it when the object goes, even
// where the test took its permissions away.

#include <filesystem>
#include <string>

namespace test_support {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return m_path.string(); }
    // The path of `name` inside the folder (nothing is created).
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // A writable copy of the sample `name` inside the folder; returns its path.
    std::string CopySample(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

}  // namespace test_support
