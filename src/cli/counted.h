#pragma once
// A count with its noun: "1 item", "2 items".

#include <cstdint>
#include <string>

namespace cli {

inline std::string Counted(std::uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace cli
