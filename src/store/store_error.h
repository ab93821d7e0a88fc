#pragma once
// The one exception of the store contract: the engine's own error, with its 32-bit status code
// and description text, under the contract's name.

#include <cstdint>

#include "pst/error.h"

namespace store {

using StoreError = pst::Error;

// Opening a PST that needs a password without it, or with a wrong one.
inline constexpr std::uint32_t kPasswordNeededOrWrong = pst::code(pst::Status::PasswordNeeded);
inline constexpr const char* kWrongPasswordText = "The password of the PST file is wrong.";
// A new store has no room left for what was written to it: its format's size limit.
inline constexpr std::uint32_t kWouldPassSizeLimit = pst::code(pst::Status::TooLarge);
// The new file (or its temporary files) could not be written, a full disk above all: nothing
// more can be copied into it.
inline constexpr std::uint32_t kWriteFailed = pst::code(pst::Status::WriteFailed);
// What every copy from a source store needs (its name-to-id map) is damaged: no item can be
// copied from it, so a run stops instead of failing each.
inline constexpr std::uint32_t kStoreUnreadable = pst::code(pst::Status::StoreUnreadable);
// The store engine could not be started.
inline constexpr std::uint32_t kEngineNotAvailable = pst::code(pst::Status::EngineNotAvailable);

}  // namespace store
