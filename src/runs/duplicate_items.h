#pragma once
// Which items of a merge are the same message as one already kept in the same folder: two items
// are the same message when both have an Internet message id and the ids are equal, or, when
// either has none, when their class, subject, sender (name and address), delivery time and body
// are equal. Each item is known by fixed-size fingerprints, so what is remembered grows with the
// number of items and not with their size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "runs/item_filters.h"
#include "store/contract.h"

namespace runs {

class DuplicateItems {
public:
    // The test of the items of one folder of the merged store: an item the folder already holds
    // is left out as kDuplicate, any other is taken and remembered. The test refers to this
    // object, which must outlive it.
    ItemFilter In(std::size_t folder);

private:
    // A folder and 128 bits of what an item is known by there.
    using Key = std::array<std::uint64_t, 3>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return static_cast<std::size_t>(key[1] ^ key[2]); }
    };
    using Keys = std::unordered_set<Key, KeyHash>;

    Verdict Test(std::size_t folder, const store::Item& item);

    Keys m_ids;               // Internet message ids of the kept items
    Keys m_contents;          // the contents of every kept item
    Keys m_contentsWithoutId; // the contents of the kept items that have no message id
};

}  // namespace runs
