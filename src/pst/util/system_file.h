#pragma once
// The operating system's files, the one place of the engine that differs between platforms
// (system_file_posix.cpp, system_file_windows.cpp). Reads and writes name their offset and never
// move a shared file position, so that threads may read one file at once.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace pst::util {

// Why this thread's last call below failed.
struct SystemError {
    bool notFound = false;   // no such file or folder
    bool nameTaken = false;  // something already stands at the name
    std::string text;        // the system's description
};
SystemError lastSystemError();

class SystemFile {
public:
    SystemFile() = default;
    ~SystemFile();
    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&& other) noexcept;

    // Opens an existing file in the system's read-only mode. Something that is no regular file
    // (a folder, a pipe, a device) opens without waiting, and isRegularFile() says so.
    bool openForReading(const std::filesystem::path& path);
    // Makes a new file for writing. Refuses any name that stands, a link above all, and never
    // follows one. `ownerOnly`: only the owner may read it; else the usual rights of new files.
    bool createNew(const std::filesystem::path& path, bool ownerOnly);

    bool isOpen() const { return handle_ != kClosed; }
    bool isRegularFile() const;
    std::uint64_t size() const;  // 0 when it cannot be told

    // The number of bytes read from `offset`, up to out.size(); 0 at the end; -1 on failure.
    std::int64_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);  // all of them
    // Whether writes bypass the system's cache of the file (O_DIRECT): a large file written so
    // neither fills memory with its pages nor waits at the end for them all to be written back.
    // Such a write starts at a multiple of AlignedBytes::kAlignment and holds a whole number of
    // them, from memory so aligned. Only local disks' file systems are asked to bypass it (on a
    // network one each such write would wait for the server). Returns whether writes now go as asked.
    bool writeDirect(bool on);
    bool resize(std::uint64_t size);  // grows with zeros
    bool sync();
    // Asks the OS to start putting these written bytes on disk and returns without waiting, so
    // that the sync at the end finds little left to do. Only a hint: nothing fails.
    void startWriteBack(std::uint64_t offset, std::uint64_t length);
    bool close();

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;  // the descriptor, or the Windows HANDLE
};

// Gives a closed file a new name, failing (nameTaken) when something stands at `to`; the name
// is taken at once, so two callers never both succeed.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the names in `path`'s folder last through a crash, where the system needs asking.
void syncFolderOf(const std::filesystem::path& path);

}  // namespace pst::util
