#pragma once
// The tables a written store lists its folders and messages in, with the columns readers expect
// of them, and the fixed nodes every store has beside its folders: the folder templates, the
// search queues and the table templates.

#include <string>
#include <utility>
#include <vector>

#include "pst/ltp/tc_builder.h"
#include "pst/messaging/message_content.h"
#include "pst/ndb/node_content.h"

namespace pst::messaging {

ltp::TableContextBuilder hierarchyTable(bool unicode);
ltp::TableContextBuilder contentsTable(bool unicode);
ltp::TableContextBuilder contentsTable(ndb::FileWriter& file);  // written as its rows come
ltp::TableContextBuilder associatedContentsTable(bool unicode);

// A folder's row in its parent's hierarchy table.
PropertyMap hierarchyRowOf(const std::string& name, const std::string& containerClass,
                           std::size_t contentCount, std::size_t unreadCount, bool hasSubfolders);
// A message's row in its folder's contents table: those of its properties the table has
// columns for (8-bit strings as PT_UNICODE).
PropertyMap contentsRowOf(const PropertyMap& message);
bool isContentsColumn(ltp::PropId id);
// The columns of the two tables, besides the row id and version.
std::size_t hierarchyColumnCount();
std::size_t contentsColumnCount();

std::vector<std::pair<ndb::Nid, ndb::NodeContent>> fixedNodes(bool unicode);

}  // namespace pst::messaging
