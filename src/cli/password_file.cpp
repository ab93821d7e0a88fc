#include "cli/password_file.h"

#include <fstream>
#include <iostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/printable_text.h"
#include "pst/util/utf8_path.h"

namespace cli {

namespace {

constexpr std::size_t kLongestLine = 4096;

std::string Named(const std::string& path) {
    if (path == kStandardInput) return "standard input";
    return "the password file " + (path.empty() ? "''" : Printable(path));
}

std::string FirstLine(std::istream& in, const std::string& path) {
    if (!in) throw CommandError("cannot read " + Named(path));
    std::string line;
    for (char c; line.size() <= kLongestLine && in.get(c) && c != '\n';) line += c;
    if (in.bad()) throw CommandError("cannot read " + Named(path));
    if (line.size() > kLongestLine)
        throw CommandError("the first line of " + Named(path) + " is longer than a password can be");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::string ReadPasswordFile(const std::string& path) {
    if (path == kStandardInput) return FirstLine(std::cin, path);
    std::ifstream in(pst::util::pathFromUtf8(path), std::ios::binary);
    return FirstLine(in, path);
}

std::string ReadNewPasswordFile(const std::string& path) {
    std::string password = ReadPasswordFile(path);
    if (password.empty())
        throw CommandError((path == kStandardInput ? "the new password on standard input"
                                                   : "the new password file " + Printable(path)) +
                           " is empty");
    return password;
}

void RefuseTwoFromStandardInput(const std::optional<std::string>& passwordFile,
                                const std::optional<std::string>& newPasswordFile) {
    if (passwordFile == kStandardInput && newPasswordFile == kStandardInput)
        throw UsageError("--password-file and --new-password-file cannot both be - (standard input)");
}

}  // namespace cli
