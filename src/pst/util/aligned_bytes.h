#pragma once
// Bytes in memory aligned as the system's unbuffered file writes want them (see
// SystemFile::writeDirect), in a buffer of fixed capacity taken once and never zeroed as a whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace pst::util {

class AlignedBytes {
public:
    // What unbuffered writes need of their memory, offsets and lengths on every system in use.
    static constexpr std::size_t kAlignment = 4096;

    AlignedBytes() = default;
    explicit AlignedBytes(std::size_t capacity)
        : bytes_(static_cast<std::uint8_t*>(::operator new(capacity, std::align_val_t{kAlignment}))),
          capacity_(capacity) {}
    AlignedBytes(AlignedBytes&& other) noexcept
        : bytes_(std::move(other.bytes_)),
          capacity_(std::exchange(other.capacity_, 0)),
          size_(std::exchange(other.size_, 0)) {}
    AlignedBytes& operator=(AlignedBytes&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::size_t room() const { return capacity_ - size_; }
    std::uint8_t* data() { return bytes_.get(); }
    std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }

    // Each call below keeps within the capacity: the caller checks room() first.
    void append(std::span<const std::uint8_t> more) {
        if (!more.empty()) std::memcpy(bytes_.get() + size_, more.data(), more.size());
        size_ += more.size();
    }
    void appendZeros(std::size_t count) {
        std::memset(bytes_.get() + size_, 0, count);
        size_ += count;
    }
    void overwrite(std::size_t at, std::span<const std::uint8_t> with) {
        if (!with.empty()) std::memcpy(bytes_.get() + at, with.data(), with.size());
    }
    void truncate(std::size_t size) { size_ = std::min(size_, size); }
    void clear() { size_ = 0; }

private:
    struct Release {
        void operator()(std::uint8_t* p) const { ::operator delete(p, std::align_val_t{kAlignment}); }
    };
    std::unique_ptr<std::uint8_t, Release> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace pst::util
