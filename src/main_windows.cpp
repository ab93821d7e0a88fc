// quoravel.exe: the command line alone (the wizard needs Qt, which the Windows build leaves out).
// Windows gives the arguments as UTF-16; the command line works in UTF-8, and the console is told
// to show UTF-8 while the program runs, so that names in any script print as they are.

#include <windows.h>

#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "pst/util/text.h"

namespace {

std::string Utf8Of(const wchar_t* argument) {
    const std::wstring_view text(argument);
    return pst::util::utf16leToUtf8(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * sizeof(wchar_t)));
}

// The console's code page is the console's, not the program's: it is set back on the way out.
class Utf8Console {
public:
    Utf8Console() : saved_(GetConsoleOutputCP()) {
        if (saved_ != 0) SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8Console() {
        if (saved_ != 0) SetConsoleOutputCP(saved_);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT saved_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8Of(argv[i]));
    if (args.empty()) {
        std::cerr << "quoravel: this build is the command line alone, without the wizard: see 'quoravel --help'\n";
        return 2;
    }
    const Utf8Console console;
    return cli::Run(args, std::cout, std::cerr);
}
