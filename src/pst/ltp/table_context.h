#pragma once
// The table context (TC): rows of properties over a node. Folder hierarchy and contents tables,
// a message's recipients and attachments tables are TCs.

#include <cstdint>
#include <memory>
#include <span>
#include <optional>
#include <vector>

#include "pst/ltp/heap_on_node.h"
#include "pst/ltp/property_value.h"
#include "pst/ndb/node_database.h"

namespace pst::ltp {

struct TableColumn {
    PropId id;
    PropType type;
    std::uint16_t offset;  // of the cell in the row
    std::uint8_t size;     // of the cell: the value, or 4 for an HNID
    std::uint8_t cellBit;  // bit of the cell existence bitmap
};

class TableContext {
public:
    explicit TableContext(const ndb::Node& node);  // throws pst::Error(Corrupt) with what/where

    std::size_t rowCount() const { return rowCount_; }
    std::uint32_t rowId(std::size_t row) const;  // dwRowID (a NID for folder tables)
    const std::vector<TableColumn>& columns() const { return columns_; }
    std::optional<PropertyValue> cell(std::size_t row, PropId id) const;  // nullopt when the cell bit is clear

    // The row with a given dwRowID, from the row index; nullopt when absent.
    std::optional<std::size_t> findRow(std::uint32_t rowId) const;
    // Throws pst::Error(Corrupt) unless every record of the row index names a row of its own
    // whose dwRowID is the record's key.
    void checkRowIndex() const;
    // Throws pst::Error(Corrupt) unless every cell's value is where it says, as cell() would
    // find it, without copying the values.
    void checkCells() const;

private:
    // The bytes of a row, and the block that holds them alive when the rows are in a subnode.
    struct RowView {
        std::shared_ptr<const std::vector<std::uint8_t>> block;
        std::span<const std::uint8_t> bytes;
    };
    void readColumns(std::span<const std::uint8_t> info);
    void readRowIndex(Hid index);
    void readRowMatrix(std::uint32_t rows);
    RowView rowBytes(std::size_t row) const;
    const TableColumn* column(PropId id) const;
    // Where a column's cell lies in a row; null when its existence bit is clear.
    const std::uint8_t* cellIn(std::span<const std::uint8_t> row, const TableColumn& column) const;
    std::size_t inlineSize(const TableColumn& column, const std::uint8_t* cell) const;  // 0: behind an HNID

    ndb::Node node_;
    HeapOnNode heap_;
    std::vector<TableColumn> columns_;
    std::uint16_t rowSize_ = 0;     // rgib[TCI_bm]: bytes of one row
    std::uint16_t bitmapOffset_ = 0;  // rgib[TCI_1b]: where the cell existence bitmap starts
    std::size_t rowCount_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rowIndex_;  // (dwRowID, row) in BTH order
    // The row matrix: held in the heap (one allocation) or in a subnode (blocks of whole rows).
    std::vector<std::uint8_t> heapRows_;
    std::optional<ndb::Node> rowNode_;
    std::size_t rowsPerBlock_ = 0;
};

}  // namespace pst::ltp
