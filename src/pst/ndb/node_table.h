#pragma once
// The NBT's entries while a file is written. Most nodes come with a NID above every NID before
// them (each new message takes the next one); those wait in a temporary file, so that memory does
// not grow with the item count. Nodes that come out of that order, come again, or are removed
// are kept in memory and win over the file's entries when the table is read back, in NID order,
// at close.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "pst/ndb/types.h"
#include "pst/util/temporary_file.h"

namespace pst::ndb {

class NodeTable {
public:
    NodeTable();

    void put(const NodeEntry& entry);
    void remove(Nid nid);
    // Entries put, less those removed: at least as many as the table holds.
    std::size_t sizeBound() const { return spilled_ + changes_.size(); }

    // Every entry, in ascending NID order. Throws pst::Error(Io) when the temporary file fails.
    void forEach(const std::function<void(const NodeEntry&)>& visit) const;

private:
    util::TemporaryFile file_;
    std::size_t spilled_ = 0;
    std::optional<Nid> lastSpilled_;
    std::map<Nid, std::optional<NodeEntry>> changes_;  // empty: removed
};

}  // namespace pst::ndb
