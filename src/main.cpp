// quoravel: no arguments start the wizard; a sub-command runs the command line.

#include "app/quoravel_app.h"
#include "cli/command_line.h"
#include "wizard_composition.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc > 1) {
        std::vector<std::string> args(argv + 1, argv + argc);
        return cli::Run(args, std::cout, std::cerr);
    }
    RegisterWizardPages();
    return theApp().RunWizard(argc, argv, CreateFirstPage);
}
