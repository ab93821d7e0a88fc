#include "pst/ltp/table_context.h"

#include "pst/error.h"
#include "pst/ltp/bth.h"
#include "pst/ndb/block.h"
#include "pst/util/little_endian.h"

namespace pst::ltp {

namespace {

using util::hex;

constexpr std::uint8_t kTcInfoType = 0x7C;
constexpr std::size_t kTcInfoSize = 22;
constexpr std::size_t kColumnSize = 8;

[[noreturn]] void damaged(ndb::Nid nid, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: the table of node " + hex(nid) + " " + problem);
}

// Fixed values of up to eight bytes sit in the row; everything else is named by an HNID.
bool storedInRow(PropType type) {
    const std::size_t size = fixedSize(type);
    return size != 0 && size <= 8;
}

// The least a cell of the type takes. A type this engine does not know is sized by its column.
std::size_t cellSize(PropType type) {
    if (!isKnownType(type)) return 1;
    return storedInRow(type) ? fixedSize(type) : 4;
}

}  // namespace

// TCINFO: type, column count, four row offsets (rgib), the row index HID, the row matrix HNID,
// a deprecated index, then one descriptor per column.
TableContext::TableContext(const ndb::Node& node) : node_(node), heap_(node) {
    if (heap_.clientSignature() != kClientTc) damaged(node.nid(), "is not a table context");
    const auto info = heap_.get(heap_.userRoot());
    if (info.size() < kTcInfoSize || info[0] != kTcInfoType) damaged(node.nid(), "lacks its table header");
    readColumns(info);
    readRowIndex(util::le32(info.data() + 10));
    readRowMatrix(util::le32(info.data() + 14));
}

void TableContext::readColumns(std::span<const std::uint8_t> info) {
    const std::size_t columnCount = info[1];
    if (info.size() < kTcInfoSize + columnCount * kColumnSize) damaged(node_.nid(), "has a cut-short column list");
    const std::uint16_t dataEnd = util::le16(info.data() + 6);  // rgib[TCI_1b]: the cells end here
    bitmapOffset_ = dataEnd;
    rowSize_ = util::le16(info.data() + 8);                     // rgib[TCI_bm]: the bitmap ends the row
    if (bitmapOffset_ + (columnCount + 7) / 8 > rowSize_) damaged(node_.nid(), "has rows too short for their cell bitmap");

    for (std::size_t i = 0; i < columnCount; ++i) {
        const std::uint8_t* c = info.data() + kTcInfoSize + i * kColumnSize;
        const std::uint32_t tag = util::le32(c);
        TableColumn column{static_cast<PropId>(tag >> 16), static_cast<PropType>(tag & 0xFFFF), util::le16(c + 4), c[6], c[7]};
        if (column.size < cellSize(column.type) || column.offset + column.size > dataEnd || column.cellBit >= columnCount) {
            damaged(node_.nid(), "has column " + hex(column.id) + " outside its rows");
        }
        columns_.push_back(column);
    }
}

// The row index maps each dwRowID to its row; ANSI stores keep the row number in two bytes.
void TableContext::readRowIndex(Hid index) {
    if (index != 0) {
        const BTreeOnHeap tree(heap_, index);
        if (tree.keySize() != 4 || (tree.dataSize() != 4 && tree.dataSize() != 2)) {
            damaged(node_.nid(), "has a row index with records of the wrong size");
        }
        tree.forEach([&](std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
            const std::uint32_t row = data.size() == 4 ? util::le32(data.data()) : util::le16(data.data());
            rowIndex_.emplace_back(util::le32(key.data()), row);
        });
    }
    rowCount_ = rowIndex_.size();
}

void TableContext::readRowMatrix(std::uint32_t rows) {
    std::size_t matrixRows = 0;
    if (rows != 0 && hnidIsHid(rows)) {
        const auto bytes = heap_.get(rows);
        heapRows_.assign(bytes.begin(), bytes.end());
        matrixRows = rowSize_ == 0 ? 0 : heapRows_.size() / rowSize_;
    } else if (rows != 0) {
        rowNode_ = node_.subnode(rows);
        if (!rowNode_) damaged(node_.nid(), "names row subnode " + hex(rows) + ", which is missing");
        // Rows never span blocks: each block but the last holds as many whole rows as fit, which
        // the first block shows (files with 4 KiB pages fill blocks of up to 64 KiB this way).
        const std::size_t fullBlock = rowNode_->blockCount() > 1 ? rowNode_->sharedBlock(0)->size()
                                                                 : node_.database()->maxBlockData();
        rowsPerBlock_ = rowSize_ == 0 ? 0 : fullBlock / rowSize_;
        if (rowSize_ != 0 && rowsPerBlock_ == 0) damaged(node_.nid(), "has a row block smaller than a row");
        matrixRows = rowsPerBlock_ * rowNode_->blockCount();
    }
    if (rowCount_ > matrixRows) damaged(node_.nid(), "indexes more rows than it holds");
    if (rowCount_ > 0 && rowSize_ < 4) damaged(node_.nid(), "has rows too short for their id");
}

TableContext::RowView TableContext::rowBytes(std::size_t row) const {
    if (row >= rowCount_) throw Error(Status::InvalidArgument, "The table of node " + hex(node_.nid()) + " has no row " + std::to_string(row));
    if (!rowNode_) return {nullptr, std::span<const std::uint8_t>(heapRows_).subspan(row * rowSize_, rowSize_)};
    auto block = rowNode_->sharedBlock(row / rowsPerBlock_);
    const std::size_t at = (row % rowsPerBlock_) * rowSize_;
    if (at + rowSize_ > block->size()) damaged(node_.nid(), "has row " + std::to_string(row) + " outside its block");
    const auto bytes = std::span<const std::uint8_t>(*block).subspan(at, rowSize_);
    return {std::move(block), bytes};
}

std::uint32_t TableContext::rowId(std::size_t row) const {
    return util::le32(rowBytes(row).bytes.data());  // every row starts with its dwRowID
}

std::optional<std::size_t> TableContext::findRow(std::uint32_t id) const {
    for (const auto& [rowIdValue, row] : rowIndex_) {
        if (rowIdValue == id && row < rowCount_) return row;
    }
    return std::nullopt;
}

void TableContext::checkRowIndex() const {
    std::vector<bool> named(rowCount_, false);
    for (const auto& [id, row] : rowIndex_) {
        if (row >= rowCount_ || named[row] || rowId(row) != id)
            damaged(node_.nid(), "has a row index entry for row id " + hex(id) + " that does not name its row");
        named[row] = true;
    }
}

const TableColumn* TableContext::column(PropId id) const {
    for (const auto& c : columns_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::optional<PropertyValue> TableContext::cell(std::size_t row, PropId id) const {
    const TableColumn* column = this->column(id);
    if (!column) return std::nullopt;
    const RowView view = rowBytes(row);
    const std::uint8_t* cellAt = cellIn(view.bytes, *column);
    if (!cellAt) return std::nullopt;

    PropertyValue value;
    value.type = column->type;
    if (const std::size_t size = inlineSize(*column, cellAt)) {
        value.bytes.assign(cellAt, cellAt + size);
    } else {
        value.bytes = heap_.readHnid(util::le32(cellAt));
    }
    return value;
}

const std::uint8_t* TableContext::cellIn(std::span<const std::uint8_t> row, const TableColumn& column) const {
    const std::uint8_t bits = row[bitmapOffset_ + column.cellBit / 8];
    if ((bits & (0x80 >> (column.cellBit % 8))) == 0) return nullptr;
    return row.data() + column.offset;
}

void TableContext::checkCells() const {
    for (std::size_t row = 0; row < rowCount_; ++row) {
        const RowView view = rowBytes(row);
        for (const auto& column : columns_) {
            const std::uint8_t* cellAt = cellIn(view.bytes, column);
            if (!cellAt || inlineSize(column, cellAt) != 0) continue;
            const std::uint32_t hnid = util::le32(cellAt);
            if (hnidIsHid(hnid)) {
                (void)heap_.get(hnid);
            } else {
                (void)heap_.readHnid(hnid);  // a subnode's data, read whole as cell() reads it
            }
        }
    }
}

// A type this engine does not know takes its column's width: four bytes are an HNID when they
// name a value, else the value itself, as in a property context.
std::size_t TableContext::inlineSize(const TableColumn& column, const std::uint8_t* cell) const {
    if (!isKnownType(column.type)) return column.size == 4 && heap_.isValueReference(util::le32(cell)) ? 0 : column.size;
    return storedInRow(column.type) ? fixedSize(column.type) : 0;
}

}  // namespace pst::ltp
