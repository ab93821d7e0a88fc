#pragma once
// Running the command line in-process, and the password files it reads.

#include "cli/command_line.h"
#include "support/scratch_folder.h"

#include <fstream>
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

// A password file with exactly these bytes, in a scratch folder of its own.
class PasswordFile {
public:
    explicit PasswordFile(const std::string& bytes) : path_(folder_.file("password")) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    const std::string& path() const { return path_; }

private:
    test_support::ScratchFolder folder_;
    std::string path_;
};

}  // namespace cli_test
