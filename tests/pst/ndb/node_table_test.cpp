// The writer's node table: entries in a temporary file and changes in memory, read back as one
// table in NID order.

#include "pst/ndb/node_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pst::ndb::Nid;
using pst::ndb::NodeEntry;
using pst::ndb::NodeTable;

std::vector<std::pair<Nid, pst::ndb::Bid>> contents(const NodeTable& table) {
    std::vector<std::pair<Nid, pst::ndb::Bid>> out;
    table.forEach([&](const NodeEntry& e) { out.emplace_back(e.nid, e.dataBid); });
    return out;
}

TEST(NodeTable, ReadsBackInOrderWithLaterChangesWinning) {
    NodeTable table;
    for (Nid nid : {0x8004u, 0x8024u, 0x8044u, 0x8064u}) table.put({nid, nid + 1, 0, 0x122});
    table.put({0x21, 7, 0, 0});        // below everything so far
    table.put({0x8030, 8, 0, 0});      // between two in the file
    table.put({0x8024, 9, 0, 0});      // put again
    table.remove(0x8044);              // removed from the file
    table.put({0x8050, 10, 0, 0});     // out of order, then removed and put again
    table.remove(0x8050);
    table.put({0x8050, 11, 0, 0});
    table.remove(0x8030);
    table.put({0x9004, 12, 0, 0});     // ascending again: to the file
    table.put({0x9004, 13, 0, 0});     // and at once again
    EXPECT_EQ(contents(table), (std::vector<std::pair<Nid, pst::ndb::Bid>>{
                                   {0x21, 7}, {0x8004, 0x8005}, {0x8024, 9}, {0x8050, 11},
                                   {0x8064, 0x8065}, {0x9004, 13}}));
    EXPECT_GE(table.sizeBound(), 6u);
    EXPECT_EQ(contents(table), contents(table));  // reading leaves it as it was
    table.put({0xA004, 14, 0, 0});
    EXPECT_EQ(contents(table).back(), (std::pair<Nid, pst::ndb::Bid>{0xA004, 14}));
}

}  // namespace
