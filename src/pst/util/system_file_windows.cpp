#include "pst/util/system_file.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "pst/util/text.h"
#include "pst/util/utf8_path.h"

namespace pst::util {
namespace {

// One ReadFile or WriteFile moves at most a DWORD's worth.
constexpr std::size_t kLargestTransfer = 1u << 30;

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Paths reach the system in the extended form when long (see utf8_path.h).
std::wstring systemPath(const std::filesystem::path& path) { return pathFromUtf8(utf8Of(path)).native(); }

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

std::string describe(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) return "Windows error " + std::to_string(code);
    std::wstring message(text, length);
    LocalFree(text);
    // As strerror gives it: one line without its full stop.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.' ||
                                message.back() == L' '))
        message.pop_back();
    return utf16leToUtf8(
        std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size() * sizeof(wchar_t)));
}

// The rights of a file only its owner may read: the user who runs the program gets all, no one
// else anything, and nothing is inherited from the folder.
class OwnerOnly {
public:
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
        wchar_t* sid = nullptr;
        if (GetTokenInformation(token, TokenUser, buffer.get(), size, &size) &&
            ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &sid)) {
            const std::wstring rules = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
            LocalFree(sid);
            ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1, &descriptor_, nullptr);
        }
        CloseHandle(token);
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
    }
    ~OwnerOnly() {
        if (descriptor_) LocalFree(descriptor_);
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    // nullptr when the rules could not be made: the file is then not made at all.
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

SystemError lastSystemError() {
    const DWORD code = GetLastError();
    return {code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND,
            code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS, describe(code)};
}

SystemFile::~SystemFile() {
    if (isOpen()) CloseHandle(handleOf(handle_));
}

SystemFile::SystemFile(SystemFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
    if (this != &other) {
        if (isOpen()) CloseHandle(handleOf(handle_));
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

// Others may go on reading, writing, even renaming the file (a mail program that has it open);
// a source is read through the block cache in the order its trees give, not the file's, so no
// sequential-scan hint: it would make the system drop pages the cache still comes back to.
// Backup semantics let a folder open too, so that it is refused as no regular file, as on Linux.
bool SystemFile::openForReading(const std::filesystem::path& path) {
    const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return isOpen();
}

// CREATE_NEW fails on any name that stands, a link included, which it never follows.
bool SystemFile::createNew(const std::filesystem::path& path, bool ownerOnly) {
    OwnerOnly rules;
    SECURITY_ATTRIBUTES* attributes = nullptr;
    if (ownerOnly && !(attributes = rules.attributes())) return false;
    const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return isOpen();
}

bool SystemFile::isRegularFile() const {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(handleOf(handle_)) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handleOf(handle_), &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::uint64_t SystemFile::size() const {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handleOf(handle_), &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

std::int64_t SystemFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    OVERLAPPED overlapped = at(offset);
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min(out.size(), kLargestTransfer));
    if (ReadFile(handleOf(handle_), out.data(), wanted, &got, &overlapped)) return got;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

bool SystemFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED overlapped = at(offset + done);
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kLargestTransfer));
        if (!WriteFile(handleOf(handle_), bytes.data() + done, wanted, &written, &overlapped) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool SystemFile::resize(std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(handleOf(handle_), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool SystemFile::sync() { return FlushFileBuffers(handleOf(handle_)) != 0; }

// Windows' lazy writer starts on written bytes by itself.
void SystemFile::startWriteBack(std::uint64_t, std::uint64_t) {}

// FILE_FLAG_NO_BUFFERING is chosen when a file is opened, never after: writes stay cached.
bool SystemFile::writeDirect(bool on) { return !on; }

bool SystemFile::close() { return CloseHandle(handleOf(std::exchange(handle_, kClosed))) != 0; }

// Without MOVEFILE_REPLACE_EXISTING the move fails on any name that stands; write-through makes
// the new name last before it returns, as syncing the folder does on Linux.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void syncFolderOf(const std::filesystem::path&) {}

}  // namespace pst::util
