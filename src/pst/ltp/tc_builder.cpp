#include "pst/ltp/tc_builder.h"

#include <algorithm>
#include <string>

#include "pst/error.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/pc_builder.h"
#include "pst/util/little_endian.h"
#include "pst/ndb/write_format.h"

namespace pst::ltp {

namespace {

constexpr std::uint8_t kTcInfoType = 0x7C;
constexpr std::size_t kTcInfoSize = 22;
constexpr std::size_t kColumnDescSize = 8;
constexpr std::size_t kMaxColumns = 255;

std::uint8_t cellSize(PropType type) {
    return static_cast<std::uint8_t>(storedInline(type, 8) ? fixedSize(type) : 4);
}

std::uint32_t tagOf(PropId id, PropType type) { return (std::uint32_t{id} << 16) | type; }

std::size_t maxBlockData(bool unicode) { return ndb::WriteFormat{unicode}.maxBlockData(); }

}  // namespace

TableContextBuilder::TableContextBuilder(bool unicode, const std::vector<TableColumnSpec>& columns,
                                         ndb::Nid firstSubnodeIndex)
    : unicode_(unicode), heap_(kClientTc, maxBlockData(unicode)), nextSubnodeIndex_(firstSubnodeIndex) {
    layOut(columns);
    rowIndexHeader_ = reserveBthHeader(heap_);
    info_ = heap_.allocate(std::vector<std::uint8_t>(kTcInfoSize + columns_.size() * kColumnDescSize, 0));
    heap_.setUserRoot(info_);
}

TableContextBuilder::TableContextBuilder(ndb::FileWriter& file, const std::vector<TableColumnSpec>& columns)
    : TableContextBuilder(file.format().unicode, columns) {
    file_ = &file;
    heapPages_ = std::make_shared<std::vector<std::pair<ndb::Bid, std::uint64_t>>>();
    heap_.handOverPages([pages = heapPages_, &file](std::size_t index, std::vector<std::uint8_t> page) {
        if (pages->size() <= index) pages->resize(index + 1);
        (*pages)[index] = {file.writeBlock(page), page.size()};
    });
}

void TableContextBuilder::layOut(const std::vector<TableColumnSpec>& given) {
    std::vector<TableColumnSpec> specs{{kPropLtpRowId, kPtInt32}, {kPropLtpRowVer, kPtInt32}};
    for (const auto& spec : given) {
        const bool taken = std::any_of(specs.begin(), specs.end(), [&](const TableColumnSpec& s) { return s.id == spec.id; });
        if (taken) {
            if (spec.id == kPropLtpRowId || spec.id == kPropLtpRowVer) continue;
            throw Error(Status::InvalidArgument, "Column " + std::to_string(spec.id) + " is given twice");
        }
        specs.push_back(spec);
    }
    if (specs.size() > kMaxColumns) {
        throw Error(Status::InvalidArgument, "A table holds at most 255 columns");
    }
    // Every row starts with its row id and row version; then the cells by size, largest first,
    // so that each group stays aligned: 8 and 4, then 2, then 1.
    columns_.push_back({kPropLtpRowId, kPtInt32, 0, 4, 0});
    columns_.push_back({kPropLtpRowVer, kPtInt32, 4, 4, 1});
    std::uint16_t offset = 8;
    for (const std::uint8_t size : {std::uint8_t{8}, std::uint8_t{4}, std::uint8_t{2}, std::uint8_t{1}}) {
        for (std::size_t i = 2; i < specs.size(); ++i) {
            if (cellSize(specs[i].type) != size) continue;
            columns_.push_back({specs[i].id, specs[i].type, offset, size, static_cast<std::uint8_t>(i)});
            offset = static_cast<std::uint16_t>(offset + size);
        }
        if (size == 4) end4_ = offset;
        if (size == 2) end2_ = offset;
        if (size == 1) end1_ = offset;
    }
    rowSize_ = static_cast<std::uint16_t>(end1_ + (specs.size() + 7) / 8);
}

const TableContextBuilder::Column& TableContextBuilder::column(PropId id) const {
    for (const auto& c : columns_) {
        if (c.id == id) return c;
    }
    throw Error(Status::InvalidArgument, "The table has no column " + std::to_string(id));
}

ndb::Nid TableContextBuilder::nextSubnode() { return ndb::makeNid(ndb::NidType::Ltp, nextSubnodeIndex_++); }

// A value that does not fit its cell: in the heap, or in a subnode when large; 0 when empty.
std::uint32_t TableContextBuilder::storeValue(const PropertyValue& value) {
    if (value.bytes.empty()) return 0;
    if (value.bytes.size() <= ndb::kHeapMaxAllocation) return heap_.allocate(value.bytes);
    const std::size_t step = maxBlockData(unicode_);
    ndb::NodeContent content;
    for (std::size_t at = 0; at < value.bytes.size(); at += step) {
        const auto end = value.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + step, value.bytes.size()));
        content.blocks.emplace_back(value.bytes.begin() + static_cast<std::ptrdiff_t>(at), end);
    }
    const ndb::Nid nid = nextSubnode();
    if (file_) {
        const auto refs = file_->writeNode(content);
        writtenSubnodes_.push_back({nid, refs.dataBid, refs.subnodeBid});
    } else {
        subnodes_.push_back({nid, std::move(content)});
    }
    return nid;
}

// Rows mostly come with ascending ids; only one below the highest so far needs a search.
bool TableContextBuilder::hasRow(std::uint32_t rowId) const {
    if (rowIds_.empty() || rowId > maxRowId_) return false;
    return std::find(rowIds_.begin(), rowIds_.end(), rowId) != rowIds_.end();
}

std::size_t TableContextBuilder::rowsPerBlock() const { return maxBlockData(unicode_) / rowSize_; }

// A table written as it comes: each block's worth of rows goes out as soon as it is complete.
void TableContextBuilder::writeFullMatrixBlocks() {
    const std::size_t blockBytes = rowsPerBlock() * rowSize_;
    if (!file_ || matrix_.size() < blockBytes) return;
    const auto block = fullMatrixBlock(std::span<const std::uint8_t>(matrix_.data(), blockBytes));
    matrixBlocks_.push_back(file_->writeBlock(block));
    matrixSizes_.push_back(block.size());
    matrix_.erase(matrix_.begin(), matrix_.begin() + static_cast<std::ptrdiff_t>(blockBytes));
}

// A block of the matrix that more rows follow takes up the whole block, its rows then zeros, as
// Outlook writes it: readers find row N at block N / rows-per-block, offset (N % rows-per-block)
// * row size, and some of them reckon those offsets over the blocks laid end to end.
std::vector<std::uint8_t> TableContextBuilder::fullMatrixBlock(std::span<const std::uint8_t> rows) const {
    std::vector<std::uint8_t> block(rows.begin(), rows.end());
    block.resize(maxBlockData(unicode_), 0);
    return block;
}

void TableContextBuilder::addRow(std::uint32_t rowId, const std::map<PropId, PropertyValue>& cells) {
    if (hasRow(rowId)) {
        throw Error(Status::InvalidArgument, "Row id " + std::to_string(rowId) + " is in the table already");
    }
    std::vector<std::uint8_t> row(rowSize_, 0);
    auto setBit = [&](std::uint8_t bit) {
        row[end1_ + bit / 8] = static_cast<std::uint8_t>(row[end1_ + bit / 8] | (0x80 >> (bit % 8)));
    };
    util::putU32(row, column(kPropLtpRowId).offset, rowId);
    util::putU32(row, column(kPropLtpRowVer).offset, 1);
    setBit(column(kPropLtpRowId).bit);
    setBit(column(kPropLtpRowVer).bit);
    for (const auto& [id, value] : cells) {
        if (id == kPropLtpRowId) continue;  // the row id is the argument
        const Column& c = column(id);
        if (value.type != c.type) {
            throw Error(Status::InvalidArgument, "Column " + std::to_string(id) + " holds type " +
                                                     std::to_string(c.type) + ", not " + std::to_string(value.type));
        }
        if (storedInline(c.type, 8)) {
            if (value.bytes.size() != c.size) {
                throw Error(Status::InvalidArgument, "Column " + std::to_string(id) + " takes " +
                                                         std::to_string(c.size) + " bytes per cell");
            }
            std::copy(value.bytes.begin(), value.bytes.end(), row.begin() + c.offset);
        } else {
            util::putU32(row, c.offset, storeValue(value));
        }
        setBit(c.bit);
    }
    matrix_.insert(matrix_.end(), row.begin(), row.end());
    rowIds_.push_back(rowId);
    maxRowId_ = std::max(maxRowId_, rowId);
    writeFullMatrixBlocks();
}

ndb::NodeContent TableContextBuilder::build() && {
    HeapBuilder heap = std::move(heap_);
    ndb::NodeContent node;
    node.subnodes = std::move(subnodes_);

    // The row matrix.
    std::uint32_t rowsHnid = 0;
    if (!rowIds_.empty() && matrix_.size() <= ndb::kHeapMaxAllocation) {
        rowsHnid = heap.allocate(matrix_);
    } else if (!rowIds_.empty()) {
        const std::size_t perBlock = rowsPerBlock() * rowSize_;
        ndb::NodeContent matrix;
        for (std::size_t first = 0; first < matrix_.size(); first += perBlock) {
            const auto rows = std::span<const std::uint8_t>(matrix_).subspan(first, std::min(perBlock, matrix_.size() - first));
            const bool last = first + perBlock >= matrix_.size();
            matrix.blocks.push_back(last ? std::vector<std::uint8_t>(rows.begin(), rows.end()) : fullMatrixBlock(rows));
        }
        const ndb::Nid nid = ndb::makeNid(ndb::NidType::Ltp, nextSubnodeIndex_);
        node.subnodes.push_back({nid, std::move(matrix)});
        rowsHnid = nid;
    }
    matrix_ = {};
    fillIndexAndInfo(heap, rowsHnid);
    node.blocks = std::move(heap).build();
    return node;
}

ndb::NodeRefs TableContextBuilder::write() && {
    if (!file_) throw Error(Status::InvalidArgument, "The table was made without a file to write to");
    HeapBuilder heap = std::move(heap_);
    std::vector<ndb::SubnodeEntry> subnodes = std::move(writtenSubnodes_);

    // The row matrix: in the heap while no block of it was written, else the rest of its rows.
    std::uint32_t rowsHnid = 0;
    if (matrixBlocks_.empty() && !rowIds_.empty() && matrix_.size() <= ndb::kHeapMaxAllocation) {
        rowsHnid = heap.allocate(matrix_);
    } else if (!rowIds_.empty()) {
        if (!matrix_.empty()) {
            matrixBlocks_.push_back(file_->writeBlock(matrix_));
            matrixSizes_.push_back(matrix_.size());
        }
        const ndb::Nid nid = ndb::makeNid(ndb::NidType::Ltp, nextSubnodeIndex_);
        subnodes.push_back({nid, file_->writeDataTreeOver(matrixBlocks_, matrixSizes_), 0});
        rowsHnid = nid;
    }
    matrix_ = {};
    fillIndexAndInfo(heap, rowsHnid);

    // The heap's pages: those handed over are in the file already.
    const auto pages = std::move(heap).build();
    std::vector<ndb::Bid> leaves;
    std::vector<std::uint64_t> sizes;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].empty()) {
            leaves.push_back(heapPages_->at(i).first);
            sizes.push_back(heapPages_->at(i).second);
        } else {
            leaves.push_back(file_->writeBlock(pages[i]));
            sizes.push_back(pages[i].size());
        }
    }
    return {file_->writeDataTreeOver(leaves, sizes), file_->writeSubnodeTree(std::move(subnodes))};
}

// The row index (dwRowID -> row number) and the TCINFO that names it, the matrix and the columns.
// The heap's first page is still held (pages are handed over from the second on), so the
// allocations reserved there can be filled.
void TableContextBuilder::fillIndexAndInfo(HeapBuilder& heap, std::uint32_t rowsHnid) {
    // The row index: dwRowID -> row number (16 bits in ANSI files).
    const std::uint8_t indexData = unicode_ ? 4 : 2;
    if (!unicode_ && rowIds_.size() > 0xFFFF) {
        throw Error(Status::TooLarge, "A table of an ANSI file holds at most 65535 rows");
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;
    index.reserve(rowIds_.size());
    for (std::size_t r = 0; r < rowIds_.size(); ++r) index.emplace_back(rowIds_[r], static_cast<std::uint32_t>(r));
    std::sort(index.begin(), index.end());
    std::vector<std::uint8_t> records(index.size() * (4u + indexData), 0);
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::size_t at = i * (4u + indexData);
        util::putU32(records, at, index[i].first);
        if (unicode_) {
            util::putU32(records, at + 4, index[i].second);
        } else {
            util::putU16(records, at + 4, static_cast<std::uint16_t>(index[i].second));
        }
    }
    buildBth(heap, rowIndexHeader_, 4, indexData, records);

    // TCINFO, with the column descriptions in tag order.
    std::vector<Column> sorted = columns_;
    std::sort(sorted.begin(), sorted.end(), [](const Column& a, const Column& b) {
        return tagOf(a.id, a.type) < tagOf(b.id, b.type);
    });
    std::vector<std::uint8_t> info(kTcInfoSize + sorted.size() * kColumnDescSize, 0);
    util::putU8(info, 0, kTcInfoType);
    util::putU8(info, 1, static_cast<std::uint8_t>(sorted.size()));
    util::putU16(info, 2, end4_);
    util::putU16(info, 4, end2_);
    util::putU16(info, 6, end1_);
    util::putU16(info, 8, rowSize_);
    util::putU32(info, 10, rowIndexHeader_);
    util::putU32(info, 14, rowsHnid);
    util::putU32(info, 18, 0);  // hidIndex: no longer used
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::size_t at = kTcInfoSize + i * kColumnDescSize;
        util::putU32(info, at, tagOf(sorted[i].id, sorted[i].type));
        util::putU16(info, at + 4, sorted[i].offset);
        util::putU8(info, at + 6, sorted[i].size);
        util::putU8(info, at + 7, sorted[i].bit);
    }
    heap.replace(info_, info);
}

}  // namespace pst::ltp
