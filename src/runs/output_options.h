#pragma once
// The properties of the new files as the store is given them: format code and encryption code
// from what the user chose, and how an output is created with them.

#include <cstdint>
#include <optional>
#include <string>

#include "store/contract.h"

namespace runs {

enum class Encryption { None, Compressible, Best };

// ANSI outputs are written only for sources below 3 GiB; a larger source always gives Unicode
// outputs, whatever was chosen.
inline constexpr std::uint64_t kAnsiSourceLimit = 3221225472ULL;

// 2 (Unicode) or 3 (ANSI). `sourceSize` is the split job's decimal size text; empty or
// unreadable text reads as 0.
int FormatCode(bool ansiChosen, const std::string& sourceSize);

// The store's code of the named kind: none 0, compressible 1, best 2.
int EncryptionCode(Encryption encryption);

struct OutputOptions {
    std::string password;  // empty: the new files are not protected
    int formatCode = store::kCreateUnicode;
    int encryptionCode = store::kEncryptNone;
};

// Creates the output in `session`. With a password the encryption code is not passed (the store
// then uses compressible); without one it is.
void CreateOutputStore(store::Session& session, const std::string& path,
                       const std::string& displayName, const OutputOptions& options);

}  // namespace runs
