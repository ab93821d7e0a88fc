#include "cli/target_options.h"

#include "cli/output_option_names.h"
#include "cli/password_file.h"
#include "store/contract.h"

namespace cli {

TargetOptions ReadTargetOptions(const Arguments& arguments) {
    TargetOptions options;
    options.format = AnsiNamed(arguments.value("--format")) ? store::kCreateAnsi : store::kCreateUnicode;
    if (const auto encryption = EncryptionNamed(arguments.value("--encryption")))
        options.encryption = runs::EncryptionCode(*encryption);
    if (const auto file = arguments.value("--new-password-file")) options.password = ReadNewPasswordFile(*file);
    options.displayName = arguments.value("--display-name");
    return options;
}

}  // namespace cli
