#include "pst/ndb/read_ahead.h"

#include <algorithm>

namespace pst::ndb {

namespace {
constexpr std::size_t kWindowSize = 64 * 1024;
// A read this close to where the previous one ended belongs to the same stretch of blocks: a
// little past it (padding, pages between blocks) or back within it (writers put a node's data
// tree and subnode tree after the blocks they list).
constexpr std::uint64_t kForwardSlack = 64 * 1024;
constexpr std::uint64_t kBackwardSlack = 512 * 1024;
}  // namespace

bool ReadAhead::inWindow(std::uint64_t offset, std::size_t size) const {
    return offset >= windowStart_ && offset - windowStart_ <= window_.size() &&
           size <= window_.size() - (offset - windowStart_);
}

void ReadAhead::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    std::lock_guard lock(mutex_);
    const bool near = nextExpected_ != UINT64_MAX && offset <= nextExpected_ + kForwardSlack &&
                      offset + kBackwardSlack >= nextExpected_;
    nextExpected_ = offset + out.size();
    if (inWindow(offset, out.size())) {
        std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(offset - windowStart_), out.size(), out.begin());
        return;
    }
    const std::uint64_t left = offset < file_.size() ? file_.size() - offset : 0;
    if (!near || out.size() >= kWindowSize || left < out.size()) {
        file_.read(offset, out);  // also what reports a read past the end
        return;
    }
    window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, left)));
    try {
        file_.read(offset, window_);
    } catch (...) {
        window_.clear();  // the part past what was asked for may be what failed
        file_.read(offset, out);
        return;
    }
    windowStart_ = offset;
    std::copy_n(window_.begin(), out.size(), out.begin());
}

}  // namespace pst::ndb
