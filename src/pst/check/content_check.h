#pragma once
// What the nodes hold: every node and subnode whose kind keeps an HN (folders, messages,
// attachments, the message store, the name-to-id map, and the tables) is read through the LTP:
// the heap's page maps, the BTH below it, every property of a PC, and every row and cell of a
// TC, with the TC's row index checked against its rows. Every property has a type of the format,
// every node a folder table names is in the node B-tree, every attachment an attachment table
// names is a subnode of its message, and the name-to-id map's records lie inside its streams.

#include <memory>

#include "pst/check/file_layout.h"
#include "pst/ndb/node_database.h"

namespace pst::check {

void checkNodeContents(const std::shared_ptr<const ndb::NodeDatabase>& db, const FileLayout& layout);

}  // namespace pst::check
