#pragma once
// A small store whose texts carry their terminating NUL inside the stored value, as some other
// writers store them: the store's display name, a folder's name and container class, and one
// message's subject, class, sender name and sender address. Written by the engine itself, in
// either format (8-bit strings in the ANSI one).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct TerminatedStrings {
    static constexpr const char* kStoreName = "Outlook";
    static constexpr const char* kFolder = "Inbox";
    static constexpr const char* kSubject = "Hello";
    static constexpr const char* kMessageClass = "IPM.Note";
    static constexpr const char* kSenderName = "Ann Lee";
    static constexpr const char* kSenderAddress = "ann@example.com";
};

// Writes the store at `path` (which must not exist yet).
void WriteStoreWithTerminatedStrings(const std::filesystem::path& path, bool unicode);

// How such a store keeps `text`: UTF-16LE or 8-bit, with the NUL.
std::vector<std::uint8_t> TerminatedBytes(const std::string& text, bool unicode);

}  // namespace test_support
