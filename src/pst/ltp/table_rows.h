#pragma once
// What rows add to table contexts that are written later, at most: a writer that keeps its
// tables until close sums their rows as they come and turns the sum into a footprint when it
// needs one. The tables without rows are measured on their own (they are small and fixed).
//
// The bound rests on how tables are laid out: every row takes its cells (at most 8 bytes each,
// plus the existence bitmap) in the row matrix and a record in the row index; a value that does
// not fit a cell takes a heap allocation and a page map entry, or past 3580 bytes a subnode of
// its own. Each block but a part's last holds more than 4000 bytes of that (a heap page is given
// up only for an allocation it has no room for, and blocks of rows or of a large value are full).

#include <cstdint>
#include <map>

#include "pst/ltp/property_value.h"
#include "pst/ndb/footprint.h"

namespace pst::ltp {

class TableRows {
public:
    // A row of a table with `columns` columns besides the row id and version.
    void addRow(std::size_t columns, const std::map<PropId, PropertyValue>& cells);
    // A table gets its first row: its row matrix and its heap may now need blocks of their own.
    void addTable();

    ndb::Footprint footprint(const ndb::WriteFormat& format) const;

private:
    void addValue(std::uint64_t size);

    std::uint64_t data_ = 0;    // bytes of cells, index records, values and their page map entries
    std::uint64_t pieces_ = 0;  // parts that end in a block of their own, under a data tree of their own
};

}  // namespace pst::ltp
