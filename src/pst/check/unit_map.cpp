#include "pst/check/unit_map.h"

#include "pst/ndb/write_format.h"

namespace pst::check {

namespace {
constexpr std::uint64_t kUnitsPerWord = 64;
}  // namespace

UnitMap::UnitMap(std::uint64_t end)
    : words_((end / ndb::kBlockAlignment + kUnitsPerWord - 1) / kUnitsPerWord) {}

std::optional<std::uint64_t> UnitMap::mark(std::uint64_t ib, std::uint64_t size) {
    std::optional<std::uint64_t> taken;
    const std::uint64_t first = ib / ndb::kBlockAlignment;
    const std::uint64_t last = (ib + size) / ndb::kBlockAlignment;
    for (std::uint64_t unit = first; unit < last; ++unit) {
        std::uint64_t& word = words_[unit / kUnitsPerWord];
        const std::uint64_t bit = std::uint64_t{1} << (unit % kUnitsPerWord);
        if ((word & bit) != 0 && !taken) taken = unit * ndb::kBlockAlignment;
        word |= bit;
    }
    return taken;
}

}  // namespace pst::check
