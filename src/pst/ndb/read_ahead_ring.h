#pragma once
// Stretches of a file read ahead of need, in one buffer used round and round: the newest push out
// the oldest, and nothing is allocated once the buffer is. Not locked: its owner locks it, and
// fills the room it hands out without the lock, one room at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>

namespace pst::ndb {

class ReadAheadRing {
public:
    static constexpr std::size_t kBytes = 8 << 20;

    // Room for `size` bytes (at most kBytes); the stretches it takes the place of are forgotten
    // at once. It holds nothing that find() gives until filled() says what it holds.
    std::span<std::uint8_t> room(std::size_t size);
    // The room handed out last holds the file's bytes from `start`.
    void filled(std::uint64_t start, std::span<const std::uint8_t> room);
    // The bytes of [offset, offset + size) when one stretch holds them all; empty otherwise.
    std::span<const std::uint8_t> find(std::uint64_t offset, std::size_t size);

private:
    struct Stretch {
        std::uint64_t start = 0;  // in the file
        std::size_t at = 0;       // in the buffer
        std::size_t size = 0;
        bool holds(std::uint64_t offset, std::size_t count) const {
            return offset >= start && offset - start <= size && count <= size - (offset - start);
        }
    };

    void forgetOldest();

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t head_ = 0;           // where the next room starts
    std::deque<Stretch> stretches_;  // in the order they were filled, which is the buffer's order
    std::optional<Stretch> lastFound_;  // the stretch find() gave last, while it is held
};

}  // namespace pst::ndb
