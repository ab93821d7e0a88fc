// quoravel: no arguments start the wizard; a sub-command runs the command line; one file
// (as the desktop's "Open with" passes it) starts the wizard with that file chosen. Without a
// display the wizard does not start: the program says so before Qt would abort.

#include "wizard/shell/quoravel_app.h"
#include "cli/command_line.h"
#include "cli/display_check.h"
#include "wizard/composition.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// One existing file that is no sub-command: a name the command line would not know.
bool NamesFileForWizard(const std::vector<std::string>& args) {
    std::error_code error;
    return args.size() == 1 && !cli::IsCommandWord(args.front()) &&
           std::filesystem::is_regular_file(args.front(), error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && !NamesFileForWizard(args)) return cli::Run(args, std::cout, std::cerr);
    if (cli::TellWhenNoDisplay(std::cerr)) return 1;
    wizard::RegisterWizardPages();
    const std::string chosenSource = args.empty() ? std::string() : args.front();
    return wizard::theApp().RunWizard(argc, argv, [&] { return wizard::CreateFirstPage(chosenSource); });
}
