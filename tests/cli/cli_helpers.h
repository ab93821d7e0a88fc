#pragma once
// Running the command line in-process, and the sample files it reads.

#include "cli/command_line.h"
#include "support/samples.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

inline Outcome RunCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
}

using test_support::SamplePath;

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A password file with exactly these bytes, removed with the object.
class PasswordFile {
public:
    explicit PasswordFile(const std::string& bytes) {
        static int serial = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 ("quoravel-cli-password-" + std::to_string(::getpid()) + "-" +
                  std::to_string(++serial)))
                    .string();
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~PasswordFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace cli_test
