#pragma once
// The options of a new store that `convert` and `merge` write: --format, --encryption,
// --new-password-file and --display-name.

#include <optional>
#include <string>

#include "cli/arguments.h"
#include "store/contract.h"

namespace cli {

struct TargetOptions {
    int format = store::kCreateUnicode;
    std::optional<int> encryption;            // none: the store's default
    std::optional<std::string> password;
    std::optional<std::string> displayName;   // none: the source's
};

// Throws UsageError for a value the options do not take, CommandError for an unreadable or empty
// new password file.
TargetOptions ReadTargetOptions(const Arguments& arguments);

}  // namespace cli
