#include "pst/ndb/read_ahead_ring.h"

#include <algorithm>

namespace pst::ndb {

void ReadAheadRing::forgetOldest() {
    if (lastFound_ && stretches_.front().at == lastFound_->at) lastFound_.reset();
    stretches_.pop_front();
}

std::span<std::uint8_t> ReadAheadRing::room(std::size_t size) {
    size = std::min(size, kBytes);
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kBytes);
    if (head_ + size > kBytes) {
        // Round to the front: what lies past the head is the oldest, and goes first.
        while (!stretches_.empty() && stretches_.front().at >= head_) forgetOldest();
        head_ = 0;
    }
    // The stretches the room overlaps are the oldest ones, those of the previous round.
    while (!stretches_.empty() && stretches_.front().at >= head_ && stretches_.front().at < head_ + size)
        forgetOldest();
    const std::span<std::uint8_t> room(buffer_.get() + head_, size);
    head_ += size;
    return room;
}

void ReadAheadRing::filled(std::uint64_t start, std::span<const std::uint8_t> room) {
    stretches_.push_back({start, static_cast<std::size_t>(room.data() - buffer_.get()), room.size()});
}

std::span<const std::uint8_t> ReadAheadRing::find(std::uint64_t offset, std::size_t size) {
    const auto bytes = [&](const Stretch& s) {
        return std::span<const std::uint8_t>(buffer_.get() + s.at + (offset - s.start), size);
    };
    // A node's blocks are read one after the other from its stretch.
    if (lastFound_ && lastFound_->holds(offset, size)) return bytes(*lastFound_);
    for (auto it = stretches_.rbegin(); it != stretches_.rend(); ++it) {
        if (it->holds(offset, size)) {
            lastFound_ = *it;
            return bytes(*it);
        }
    }
    return {};
}

}  // namespace pst::ndb
