#include "pst/check/block_table.h"

#include <algorithm>

namespace pst::check {

namespace {
bool keyBefore(const ndb::BlockEntry& a, const ndb::BlockEntry& b) { return ndb::bidKey(a.bid) < ndb::bidKey(b.bid); }
}  // namespace

std::vector<ndb::BlockEntry> BlockTable::seal() {
    if (!std::is_sorted(entries_.begin(), entries_.end(), keyBefore))
        std::stable_sort(entries_.begin(), entries_.end(), keyBefore);
    std::vector<ndb::BlockEntry> repeats;
    auto kept = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it != entries_.begin() && ndb::bidKey(it->bid) == ndb::bidKey((kept - 1)->bid)) {
            repeats.push_back(*it);
            continue;
        }
        *kept++ = *it;
    }
    entries_.erase(kept, entries_.end());
    return repeats;
}

std::optional<std::size_t> BlockTable::indexOf(ndb::Bid bid) const {
    const ndb::BlockEntry probe{ndb::bidKey(bid), 0, 0, 0};
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), probe, keyBefore);
    if (found == entries_.end() || ndb::bidKey(found->bid) != probe.bid) return std::nullopt;
    return static_cast<std::size_t>(found - entries_.begin());
}

const ndb::BlockEntry* BlockTable::find(ndb::Bid bid) const {
    const auto index = indexOf(bid);
    return index ? &entries_[*index] : nullptr;
}

}  // namespace pst::check
