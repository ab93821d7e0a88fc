#pragma once
// The BBT's entries as the check walks learn them, kept in key order (24 bytes a block) so that
// checking a file of millions of blocks needs tens of megabytes, not a node per block. They lie
// in a deque, which grows by small chunks: a vector would copy them all at each doubling and
// leave the allocator holding twice the table for the rest of the check.

#include <cstddef>
#include <deque>
#include <optional>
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
    // Position of the entry of bidKey(bid) in key order, for tables that run beside this one.
    std::optional<std::size_t> indexOf(ndb::Bid bid) const;
    const ndb::BlockEntry& operator[](std::size_t index) const { return entries_[index]; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::deque<ndb::BlockEntry> entries_;
};

}  // namespace pst::check
