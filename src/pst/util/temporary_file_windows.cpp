#include "pst/util/temporary_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>

#include "pst/util/system_file.h"
#include "pst/util/utf8_path.h"

namespace pst::util {
namespace {

// A name of its own for each file of the process; CREATE_NEW refuses one that stands.
std::wstring freshName() {
    static std::atomic<unsigned> serial{0};
    return L"quoravel-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial) + L"-" +
           std::to_wstring(GetTickCount64()) + L".tmp";
}

}  // namespace

// Windows keeps no file without a name; FILE_FLAG_DELETE_ON_CLOSE removes it when it is closed,
// however the process ends, and no one else may open it meanwhile.
std::FILE* openTemporaryFileIn(const std::filesystem::path& folder, std::string& reason) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        const std::filesystem::path path = pathFromUtf8(utf8Of(folder / freshName()));
        handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE && !lastSystemError().nameTaken) break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        reason = lastSystemError().text;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        reason = "no file descriptor is free";
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w+b");
    if (!file) {
        _close(fd);
        reason = "no stream is free";
    }
    return file;
}

bool seekTemporaryFile(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

}  // namespace pst::util
