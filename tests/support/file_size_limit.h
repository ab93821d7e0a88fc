#pragma once
// A file size limit for this process while the object lives (RLIMIT_FSIZE, with SIGXFSZ
// ignored): a write past it fails as a write to a full disk does, with no root and no real disk
// to fill. The limit and the signal's handling before it are put back when the object goes.

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace test_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_previous(std::signal(SIGXFSZ, SIG_IGN)) {
        if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0) throw std::runtime_error("getrlimit failed");
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*m_previous)(int);
    rlimit m_saved{};
};

}  // namespace test_support
