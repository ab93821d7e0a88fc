#include "pst/check/required_nodes_check.h"

#include <algorithm>

#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/messaging/entry_id.h"
#include "pst/messaging/property_tags.h"
#include "pst/util/little_endian.h"

namespace pst::check {

namespace {

using util::hex;

bool inNodeTree(const FileLayout& layout, ndb::Nid nid) {
    return std::any_of(layout.nodes.begin(), layout.nodes.end(), [&](const ndb::NodeEntry& e) { return e.nid == nid; });
}

// The top folder the message store names; a store that cannot be read is reported by the
// content check.
void checkTopFolder(const ndb::NodeDatabase& db, const FileLayout& layout) {
    std::optional<ltp::PropertyValue> entryId;
    try {
        entryId = ltp::PropertyContext(db.node(ndb::kNidMessageStore)).get(messaging::tag::kIpmSubtreeEntryId);
    } catch (const Error&) {
        return;
    }
    if (!entryId) return;  // a store that names none opens on its root folder
    try {
        const ndb::Nid top = messaging::nidOfEntryId(entryId->bytes);
        if (!inNodeTree(layout, top))
            layout.problems.error("node " + hex(ndb::kNidMessageStore) + ": names top folder " + hex(top) + ", which is not in the node B-tree");
    } catch (const Error& e) {
        layout.problems.error("node " + hex(ndb::kNidMessageStore) + ": " + withoutPreamble(e.what()));
    }
}

}  // namespace

void checkRequiredNodes(const ndb::NodeDatabase* db, const FileLayout& layout) {
    for (const ndb::Nid nid : {ndb::kNidMessageStore, ndb::kNidNameToIdMap, ndb::kNidRootFolder}) {
        if (!inNodeTree(layout, nid)) layout.problems.error("node " + hex(nid) + ": every store has it, but it is not in the node B-tree");
    }
    if (db && inNodeTree(layout, ndb::kNidMessageStore)) checkTopFolder(*db, layout);
}

}  // namespace pst::check
