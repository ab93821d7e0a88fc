/*
 * Keeps a growing list of records, with full chunks packed into the spill file and the rest in
 * memory. Order is kept throughout, and the chunk index one past the spilled ones stands for the
 * records in memory.
 */
#include "pst/messaging/message_list.h"

#include <stdexcept>

#include "pst/util/little_endian.h"

namespace pst::messaging {
namespace {

constexpr std::size_t kChunkSize = 256;
// 4 + 1 + 8 + 4 bytes; add() and unpack() must agree on this layout.
constexpr std::size_t kRecordSize = 17;  // NID, read flag, row offset, row size

MessageRecord unpack(const std::uint8_t* p) {
    return {util::le32(p), p[4] != 0, {util::le64(p + 5), util::le32(p + 13)}};
}

}  // namespace

void MessageList::add(const MessageRecord& record) {
    latest_.push_back(record);
    ++size_;
    if (!record.read) ++unread_;
    // Only full chunks are spilled, which is what lets at() find a record by division.
    if (latest_.size() < kChunkSize) return;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kChunkSize * kRecordSize);
    for (const auto& r : latest_) {
        util::appendLe(bytes, r.nid, 4);
        util::appendLe(bytes, r.read ? 1 : 0, 1);
        util::appendLe(bytes, r.contentsRow.offset, 8);
        util::appendLe(bytes, r.contentsRow.size, 4);
    }
    chunks_.push_back(spill_->appendBytes(bytes));
    latest_.clear();
}

std::vector<MessageRecord> MessageList::chunk(std::size_t index) const {
    if (index == chunks_.size()) return latest_;
    const auto bytes = spill_->readBytes(chunks_[index]);
    std::vector<MessageRecord> records;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) records.push_back(unpack(bytes.data() + at));
    return records;
}

// One record: from memory, or the record's own bytes of its chunk on disk.
MessageRecord MessageList::at(std::size_t position) const {
    if (position >= size_) throw std::out_of_range("No message at this position of the folder");
    // Position 300 is chunk 1, offset 44; once that chunk is spilled, its record starts 44 * 17 =
    // 748 bytes into it.
    const std::size_t index = position / kChunkSize, offset = position % kChunkSize;
    if (index == chunks_.size()) return latest_[offset];
    const RowSpill::Ref chunk = chunks_[index];
    return unpack(spill_->readBytes({chunk.offset + offset * kRecordSize, static_cast<std::uint32_t>(kRecordSize)}).data());
}

void MessageList::forEach(const std::function<void(const MessageRecord&)>& visit) const {
    // The bound is inclusive to take in the chunk in memory, which may be empty.
    for (std::size_t i = 0; i <= chunks_.size(); ++i)
        for (const auto& record : chunk(i)) visit(record);
}

}  // namespace pst::messaging
