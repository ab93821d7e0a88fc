// A folder's message list while a store is written: past a chunk's worth the records wait on
// disk, and every position still reads back as it was added.

#include "pst/messaging/message_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using pst::messaging::MessageList;
using pst::messaging::MessageRecord;

MessageRecord recordOf(std::uint32_t i) {
    return {0x200004u + 32 * i, i % 3 == 0, {std::uint64_t{i} * 1000 + (std::uint64_t{1} << 33), i + 7}};
}

bool same(const MessageRecord& a, const MessageRecord& b) {
    return a.nid == b.nid && a.read == b.read && a.contentsRow.offset == b.contentsRow.offset &&
           a.contentsRow.size == b.contentsRow.size;
}

TEST(MessageList, EveryRecordReadsBackInOrderOnDiskOrNot) {
    pst::messaging::RowSpill spill;
    spill.append({});  // the list shares the spill with contents rows
    MessageList list(spill);
    constexpr std::uint32_t kCount = 700;  // two chunks on disk and part of a third
    for (std::uint32_t i = 0; i < kCount; ++i) list.add(recordOf(i));
    EXPECT_EQ(list.size(), kCount);
    EXPECT_EQ(list.unreadCount(), kCount - (kCount + 2) / 3);
    for (const std::uint32_t i : {0u, 1u, 255u, 256u, 511u, 512u, 699u}) EXPECT_TRUE(same(list.at(i), recordOf(i))) << i;
    EXPECT_THROW(list.at(kCount), std::out_of_range);
    std::uint32_t next = 0;
    list.forEach([&](const MessageRecord& r) { EXPECT_TRUE(same(r, recordOf(next++))); });
    EXPECT_EQ(next, kCount);
}

}  // namespace
