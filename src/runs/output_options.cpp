/*
 * Turns the user's choices for the new files into the store's codes and creates an output with
 * them. FormatCode and EncryptionCode fill an OutputOptions, which CreateOutputStore hands to the
 * session.
 */
#include "runs/output_options.h"

#include <charconv>

namespace runs {

int FormatCode(bool ansiChosen, const std::string& sourceSize) {
    if (!ansiChosen) return store::kCreateUnicode;
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(sourceSize.data(), sourceSize.data() + sourceSize.size(), size);
    (void)end;
    // from_chars leaves size at 0 on overflow, which would pass for a small source below. At the
    // limit itself, 3221225472, the answer is already Unicode; 3221225471 still gives ANSI.
    if (error == std::errc::result_out_of_range) return store::kCreateUnicode;
    return size < kAnsiSourceLimit ? store::kCreateAnsi : store::kCreateUnicode;
}

int EncryptionCode(Encryption encryption) {
    switch (encryption) {
    case Encryption::Compressible: return store::kEncryptCompressible;
    case Encryption::Best: return store::kEncryptBest;
    case Encryption::None: break;
    }
    return store::kEncryptNone;
}

void CreateOutputStore(store::Session& session, const std::string& path,
                       const std::string& displayName, const OutputOptions& options) {
    if (options.password.empty())
        session.OpenPstFile(path, options.formatCode, displayName, std::nullopt, options.encryptionCode);
    else
        session.OpenPstFile(path, options.formatCode, displayName, options.password, std::nullopt);
}

}  // namespace runs
