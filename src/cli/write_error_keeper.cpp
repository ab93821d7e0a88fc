#include "cli/write_error_keeper.h"

#include <cerrno>

namespace cli {

std::streambuf::int_type WriteErrorKeeper::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = 0;
    const int_type written = target_->sputc(traits_type::to_char_type(c));
    if (traits_type::eq_int_type(written, traits_type::eof())) Failed();
    return written;
}

std::streamsize WriteErrorKeeper::xsputn(const char* s, std::streamsize n) {
    errno = 0;
    const std::streamsize written = target_->sputn(s, n);
    if (written != n) Failed();
    return written;
}

int WriteErrorKeeper::sync() {
    errno = 0;
    const int result = target_->pubsync();
    if (result != 0) Failed();
    return result;
}

void WriteErrorKeeper::Failed() {
    if (failed_) return;
    failed_ = true;
    error_ = errno;
}

}  // namespace cli
