#pragma once
// Builds a table context (TC): a heap whose user root is the TCINFO (column descriptions and the
// offsets of the row's parts), a BTH row index of dwRowID -> row number, and the row matrix. A
// row holds its 8- and 4-byte cells, then 2-byte, then 1-byte cells, then the cell existence
// bitmap; values that do not fit a cell are named by an HNID (heap, or a subnode past 3580
// bytes). The matrix is one heap allocation while small, else a subnode of whole rows per block,
// each block but the last filled out to the block size. As in Outlook's tables, the heap opens
// with the row index's BTH header (HID 0x20) and the TCINFO (HID 0x40), reserved before any row
// comes and filled in at the end.
// A table of any size can be written as its rows come: full blocks of rows and full heap pages
// then go to the file at once, and memory keeps four bytes a row (its id, for the row index).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "pst/ltp/heap_builder.h"
#include "pst/ltp/property_value.h"
#include "pst/ndb/file_writer.h"
#include "pst/ndb/node_content.h"

namespace pst::ltp {

inline constexpr PropId kPropLtpRowId = 0x67F2;
inline constexpr PropId kPropLtpRowVer = 0x67F3;

struct TableColumnSpec {
    PropId id = 0;
    PropType type = 0;
};

class TableContextBuilder {
public:
    // Every table starts with the row id and row version columns; `columns` are the others
    // (at most 253). Subnodes get NIDs of type LTP from `firstSubnodeIndex` on.
    TableContextBuilder(bool unicode, const std::vector<TableColumnSpec>& columns,
                        ndb::Nid firstSubnodeIndex = 1);
    // A table written to `file` as its rows come, finished with write().
    TableContextBuilder(ndb::FileWriter& file, const std::vector<TableColumnSpec>& columns);

    // Adds a row; the cells not given do not exist in it. The row version is 1 unless given.
    // Throws pst::Error(InvalidArgument) for an unknown column, a value of the wrong type or size,
    // or a row id given twice.
    void addRow(std::uint32_t rowId, const std::map<PropId, PropertyValue>& cells);
    std::size_t rowCount() const { return rowIds_.size(); }

    // The table's node. What the builder holds moves into it: the builder is spent.
    ndb::NodeContent build() &&;
    // For a table made with a file: writes what is left of it and gives its node's blocks.
    ndb::NodeRefs write() &&;

private:
    struct Column {
        PropId id;
        PropType type;
        std::uint16_t offset;
        std::uint8_t size;
        std::uint8_t bit;
    };
    void layOut(const std::vector<TableColumnSpec>& columns);
    const Column& column(PropId id) const;
    std::uint32_t storeValue(const PropertyValue& value);
    bool hasRow(std::uint32_t rowId) const;
    std::size_t rowsPerBlock() const;
    void writeFullMatrixBlocks();
    std::vector<std::uint8_t> fullMatrixBlock(std::span<const std::uint8_t> rows) const;
    void fillIndexAndInfo(HeapBuilder& heap, std::uint32_t rowsHnid);
    ndb::Nid nextSubnode();

    bool unicode_;
    std::vector<Column> columns_;      // in row order
    std::uint16_t end4_ = 0, end2_ = 0, end1_ = 0, rowSize_ = 0;
    HeapBuilder heap_;                 // the variable values, added as rows come
    Hid rowIndexHeader_ = 0;           // reserved in heap_ before the values
    Hid info_ = 0;                     // the TCINFO, reserved likewise
    std::vector<std::uint8_t> matrix_;  // the rows not yet written, back to back
    std::vector<std::uint32_t> rowIds_;  // of every row, in row order
    std::uint32_t maxRowId_ = 0;
    ndb::Nid nextSubnodeIndex_;
    std::vector<ndb::SubnodeContent> subnodes_;

    // Written as rows come, when the table has a file.
    ndb::FileWriter* file_ = nullptr;
    std::vector<ndb::Bid> matrixBlocks_;
    std::vector<std::uint64_t> matrixSizes_;
    // The heap pages written, by page index (BID 0 for those still held); shared with the
    // heap's page sink, so that the builder can move.
    std::shared_ptr<std::vector<std::pair<ndb::Bid, std::uint64_t>>> heapPages_;
    std::vector<ndb::SubnodeEntry> writtenSubnodes_;
};

}  // namespace pst::ltp
