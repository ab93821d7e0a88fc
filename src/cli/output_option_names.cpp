#include "cli/output_option_names.h"

#include "cli/arguments.h"

namespace cli {

bool AnsiNamed(const std::optional<std::string>& name) {
    if (!name || *name == "unicode") return false;
    if (*name == "ansi") return true;
    throw UsageError("--format takes unicode or ansi");
}

std::optional<runs::Encryption> EncryptionNamed(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    if (*name == "none") return runs::Encryption::None;
    if (*name == "compressible") return runs::Encryption::Compressible;
    if (*name == "best") return runs::Encryption::Best;
    throw UsageError("--encryption takes none, compressible or best");
}

}  // namespace cli
