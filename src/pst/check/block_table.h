#pragma once
// The BBT's entries as the check walks learn them, kept in one sorted array (24 bytes a block)
// so that checking a file of millions of blocks needs tens of megabytes, not a node per block.

#include <cstddef>
#include <vector>

#include "pst/ndb/types.h"

namespace pst::check {

class BlockTable {
public:
    // Entries come in B-tree order, which a sound tree keeps sorted by key.
    void add(const ndb::BlockEntry& entry) { entries_.push_back(entry); }
    // Sorts by key and drops every repeat of a key, returning the repeats (the first stays).
    std::vector<ndb::BlockEntry> seal();

    // The entry of bidKey(bid), or nullptr.
    const ndb::BlockEntry* find(ndb::Bid bid) const;
    // Position of the entry in key order, for tables that run beside this one.
    std::size_t indexOf(const ndb::BlockEntry& entry) const { return static_cast<std::size_t>(&entry - entries_.data()); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<ndb::BlockEntry> entries_;
};

}  // namespace pst::check
