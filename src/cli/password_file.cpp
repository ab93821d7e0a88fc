#include "cli/password_file.h"

#include <fstream>

#include "cli/command_error.h"
#include "cli/printable_text.h"

namespace cli {

namespace {

constexpr std::size_t kLongestLine = 4096;

}  // namespace

std::string ReadPasswordFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CommandError("cannot read the password file " + Printable(path));
    std::string line;
    for (char c; line.size() <= kLongestLine && in.get(c) && c != '\n';) line += c;
    if (in.bad()) throw CommandError("cannot read the password file " + Printable(path));
    if (line.size() > kLongestLine)
        throw CommandError("the first line of the password file " + Printable(path) + " is longer than a password can be");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string ReadNewPasswordFile(const std::string& path) {
    std::string password = ReadPasswordFile(path);
    if (password.empty()) throw CommandError("the new password file " + Printable(path) + " is empty");
    return password;
}

}  // namespace cli
