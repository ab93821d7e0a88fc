// Runs one command of the command line on a byte string as its source: `check`, `senders` or
// `convert` into a scratch file (QUORAVEL_FUZZ_COMMAND, given by the build, names it). A
// command's own refusal is an exit code; anything else (a crash, a hang, an exception that
// leaves the command, a huge allocation) is a finding. A convert that says it succeeded must
// have written a file that the check calls sound.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "fuzz_input.h"

namespace {

int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    return cli::Run(args, out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz::WriteInput(data, size)) return 0;
    const std::string source = fuzz::ScratchPath();
    const std::string command = QUORAVEL_FUZZ_COMMAND;
    // An empty password: a protected store is refused instead of asking on the terminal.
    const std::vector<std::string> password = {"--password-file", "/dev/null"};
    if (command != "convert") {
        std::vector<std::string> args = {command, source};
        if (command == "senders") args.insert(args.end(), password.begin(), password.end());
        (void)Run(args);
        return 0;
    }
    const std::string target = fuzz::ScratchPath("-copy.pst");
    std::remove(target.c_str());
    const int code = Run({"convert", source, target, password[0], password[1]});
    if (code == 0 && Run({"check", target}) != 0) {
        std::fprintf(stderr, "convert reported success but the check calls %s damaged\n", target.c_str());
        std::abort();
    }
    std::remove(target.c_str());
    return 0;
}
