/*
 * Walks the whole node B-tree of each readable sample and reads the values of its folders,
 * messages, attachments and tables through the LTP readers. The test collects the node ids and
 * hands each node to readAll, which picks a property or table reader by NID type and then recurses
 * into the subnodes. The value count it returns keeps a run that reads almost nothing from
 * passing.
 */
#include <gtest/gtest.h>

#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/ndb/node_database.h"
#include "support/samples.h"

namespace pst::ltp {
namespace {

using ndb::NidType;
using test_support::ReadableSamples;
using test_support::SamplePath;

bool holdsProperties(NidType type) {
    return type == NidType::NormalFolder || type == NidType::SearchFolder || type == NidType::NormalMessage ||
           type == NidType::AssocMessage || type == NidType::Attachment;
}

bool holdsTable(NidType type) {
    return type == NidType::HierarchyTable || type == NidType::ContentsTable || type == NidType::AssocContentsTable ||
           type == NidType::AttachmentTable || type == NidType::RecipientTable;
}

// Reads every property and every cell of a node and of its subnodes, the way the messaging layer
// does; returns how many values it read.
std::size_t readAll(const ndb::Node& node) {
    std::size_t values = 0;
    const NidType type = ndb::nidType(node.nid());
    // The message store holds properties too, but its NID type is not one holdsProperties accepts,
    // so it is matched by id.
    if (holdsProperties(type) || node.nid() == ndb::kNidMessageStore) {
        const PropertyContext pc(node);
        for (PropId id : pc.propertyIds()) {
            EXPECT_TRUE(pc.get(id)) << std::hex << node.nid() << " " << id;
            ++values;
        }
    } else if (holdsTable(type)) {
        const TableContext tc(node);
        for (std::size_t row = 0; row < tc.rowCount(); ++row) {
            // The row index and the row matrix must agree: looking up the id stored in a row has
            // to lead back to that row.
            EXPECT_EQ(tc.findRow(tc.rowId(row)), row);
            for (const auto& column : tc.columns()) {
                // A table cell may be empty, so a missing one is just not counted, while a listed
                // property must have a value.
                if (tc.cell(row, column.id)) ++values;
            }
        }
    }
    for (ndb::Nid sub : node.subnodeIds()) {
        const auto subnode = node.subnode(sub);
        if (subnode && (holdsProperties(ndb::nidType(sub)) || holdsTable(ndb::nidType(sub)))) values += readAll(*subnode);
    }
    return values;
}

class EverySampleContexts : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySampleContexts, EveryPropertyAndCellReads) {
    const auto db = ndb::NodeDatabase::open(SamplePath(GetParam()));
    std::vector<ndb::Nid> nids;
    db->forEachNode([&](ndb::Nid nid, ndb::Nid) { nids.push_back(nid); });
    std::size_t values = 0;
    for (ndb::Nid nid : nids) values += readAll(db->node(nid));
    EXPECT_GT(values, 50u);

    const PropertyContext store(db->node(ndb::kNidMessageStore));
    EXPECT_FALSE(store.get(0x3001)->asString().empty());  // PidTagDisplayName
    const TableContext hierarchy(db->node(0x12D));        // the root folder's subfolders
    EXPECT_GT(hierarchy.rowCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Samples, EverySampleContexts, ::testing::ValuesIn(ReadableSamples()),
                         [](const auto& p) { return test_support::SampleTestName(p.param); });

}  // namespace
}  // namespace pst::ltp
