#pragma once
// The nodes every store must have: the message store, the name-to-id map and the root folder,
// and the top folder (IPM subtree) when the message store names one. A file without them opens in no
// reader, however sound its B-trees are (a node B-tree emptied of its entries, for one).

#include "pst/check/file_layout.h"
#include "pst/ndb/node_database.h"

namespace pst::check {

void checkRequiredNodes(const ndb::NodeDatabase* db, const FileLayout& layout);

}  // namespace pst::check
