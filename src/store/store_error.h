#pragma once
// The one exception of the store contract: a 32-bit status code and a description text.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace store {

// Opening a PST that needs a password without it, or with a wrong one.
inline constexpr std::uint32_t kPasswordNeededOrWrong = 0x8004011D;
// A new store has no room left for what was written to it: its format's size limit.
inline constexpr std::uint32_t kWouldPassSizeLimit = 0x80040605;
// The store engine could not be started.
inline constexpr std::uint32_t kEngineNotAvailable = 0x80040606;

class StoreError : public std::runtime_error {
public:
    StoreError(std::uint32_t code, const std::string& description)
        : std::runtime_error(description), code_(code) {}

    std::uint32_t code() const { return code_; }
    std::string description() const { return what(); }

private:
    std::uint32_t code_;
};

}  // namespace store
