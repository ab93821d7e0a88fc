#pragma once
// The names the command line takes for the new files' format and encryption.

#include <optional>
#include <string>

#include "runs/output_options.h"

namespace cli {

// --format unicode|ansi: true for ansi; unicode when not given. Throws UsageError.
bool AnsiNamed(const std::optional<std::string>& name);

// --encryption none|compressible|best; nothing when not given. Throws UsageError.
std::optional<runs::Encryption> EncryptionNamed(const std::optional<std::string>& name);

}  // namespace cli
