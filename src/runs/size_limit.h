#pragma once
// The checks of a size split's entry, in the order the user meets their messages, and the limit
// in bytes they leave: the size entered, times 2^20 for "MB" (at least 5) or 2^30 for "GB", never
// less than an empty PST file (no output could keep to it) and never more than the source. A
// limit that does not fit in 64 bits is larger than any source.

#include <cstdint>
#include <optional>
#include <string>

namespace runs {

struct SizeEntry {
    std::string sizeText;             // decimal digits as typed; may be empty
    std::optional<std::string> unit;  // "MB" or "GB"; none leaves the number in bytes
    std::string destination;          // as typed
    bool applyPassword = false;
    std::string password;
    std::string sourceSize;           // the split job's decimal size text; empty reads as 0
};

struct SizeCheck {
    std::optional<std::string> refusal;  // the message that refuses the entry
    std::uint64_t limit = 0;
};

SizeCheck CheckSizeEntry(const SizeEntry& entry);

}  // namespace runs
