#include "pst/util/new_file.h"

#include <random>

#include "pst/error.h"
#include "pst/util/utf8_path.h"

namespace pst::util {
namespace {

bool nameTaken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// ".<random>.partial"
std::string partialSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix = ".";
    for (int i = 0; i < 8; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
    suffix += ".partial";
    return suffix;
}

[[noreturn]] void failed(const std::string& what, const std::filesystem::path& path, const SystemError& error) {
    throw Error(Status::Io, "Could not " + what + " " + utf8Of(path) + ": " + error.text);
}

[[noreturn]] void finalNameTaken(const std::filesystem::path& path) {
    throw Error(Status::Exists, "A file already exists at " + utf8Of(path) + "; a new PST file is never written over it");
}

}  // namespace

PartialFile createPartialFile(const std::filesystem::path& finalPath, bool ownerOnly) {
    if (nameTaken(finalPath)) finalNameTaken(finalPath);
    for (int attempt = 0; attempt < 16; ++attempt) {
        PartialFile partial;
        partial.path = finalPath;
        partial.path += partialSuffix();
        if (partial.file.createNew(partial.path, ownerOnly)) return partial;
        if (const SystemError error = lastSystemError(); !error.nameTaken) failed("create the file", finalPath, error);
    }
    failed("find a free name for the new file beside", finalPath, lastSystemError());
}

void publishPartialFile(const std::filesystem::path& partialPath, const std::filesystem::path& finalPath) {
    if (!moveWithoutReplacing(partialPath, finalPath)) {
        const SystemError error = lastSystemError();
        if (error.nameTaken)
            throw Error(Status::Exists, "A file appeared at " + utf8Of(finalPath) + " while the new PST file was written; "
                                        "the new file stays at " + utf8Of(partialPath));
        failed("give the finished file its name", finalPath, error);
    }
    syncFolderOf(finalPath);
}

}  // namespace pst::util
