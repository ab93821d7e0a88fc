#include "pst/check/content_check.h"

#include <algorithm>
#include <vector>

#include "pst/error.h"
#include "pst/ltp/bth.h"
#include "pst/ltp/heap_on_node.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/messaging/name_to_id_map.h"
#include "pst/util/little_endian.h"

namespace pst::check {

namespace {

using ndb::Nid;
using ndb::NidType;
using util::hex;

// Subnodes nest once per attachment and embedded message (see the node tree walk).
constexpr int kMaxNesting = 64;
constexpr std::size_t kTcInfoRowIndexAt = 10;

enum class Content { Other, Properties, Table };

Content contentOf(Nid nid) {
    switch (ndb::nidType(nid)) {
        case NidType::NormalFolder:
        case NidType::SearchFolder:
        case NidType::NormalMessage:
        case NidType::AssocMessage:
        case NidType::Attachment:
            return Content::Properties;
        case NidType::Internal:
            return nid == ndb::kNidMessageStore || nid == ndb::kNidNameToIdMap ? Content::Properties : Content::Other;
        case NidType::HierarchyTable:
        case NidType::ContentsTable:
        case NidType::AssocContentsTable:
        case NidType::AttachmentTable:
        case NidType::RecipientTable:
            return Content::Table;
        default:
            return Content::Other;
    }
}

// The rows of these tables name nodes of the file: folders, messages; an attachment table's rows
// name subnodes of its message.
bool rowsNameNodes(Nid nid) {
    const NidType type = ndb::nidType(nid);
    return type == NidType::HierarchyTable || type == NidType::ContentsTable || type == NidType::AssocContentsTable;
}

class ContentCheck {
public:
    ContentCheck(Problems& problems, const std::vector<Nid>& nodes) : problems_(problems), nodes_(nodes) {}

    // `parent`: the node a subnode belongs to.
    void node(const ndb::Node& node, const std::string& where, int nesting, const ndb::Node* parent = nullptr) {
        try {
            const Content content = contentOf(node.nid());
            if (content == Content::Properties) properties(node, where);
            if (content == Content::Table) table(node, where, parent);
        } catch (const Error& e) {
            problems_.error(where + ": " + withoutPreamble(e.what()));
        }
        subnodes(node, where, nesting);
    }

private:
    void subnodes(const ndb::Node& parent, const std::string& where, int nesting) {
        if (parent.subnodeBid() == 0 || nesting >= kMaxNesting) return;  // too deep: reported by the node tree walk
        try {
            for (const Nid nid : parent.subnodeIds()) {
                const auto sub = parent.subnode(nid);
                if (sub) node(*sub, "subnode " + hex(nid) + " of " + where, nesting + 1, &parent);
            }
        } catch (const Error&) {
            // A subnode tree that cannot be followed is reported by the node tree walk.
        }
    }

    // Values kept in subnodes are sized, not read: the node tree walk has checked their blocks.
    void properties(const ndb::Node& node, const std::string& where) {
        const ltp::PropertyContext pc(node);
        for (const ltp::PropId id : pc.propertyIds()) {
            warnOfUnknownType(where + ": property ", id, *pc.typeOf(id));
            (void)pc.sizeOf(id);
        }
    }

    // Other writers give some properties a type the format does not define. Some readers refuse
    // an item holding one, but the value lies where any value lies and is read and copied as
    // stored: worth knowing, no damage.
    void warnOfUnknownType(const std::string& what, ltp::PropId id, ltp::PropType type) {
        if (!ltp::isKnownType(type))
            problems_.warning(what + hex(id) + " has the unknown type " + hex(type) + ", kept as its stored bytes");
    }

    void table(const ndb::Node& node, const std::string& where, const ndb::Node* parent) {
        const ltp::TableContext tc(node);
        for (const auto& column : tc.columns()) warnOfUnknownType(where + ": column ", column.id, column.type);
        checkRowIndex(node, tc, where);
        for (std::size_t row = 0; row < tc.rowCount(); ++row) {
            for (const auto& column : tc.columns()) (void)tc.cell(row, column.id);
            checkNamedNode(node, tc.rowId(row), where, parent);
        }
    }

    // A row of a folder table names a node of the file; a row of an attachment table, a subnode of
    // its message. A missing one is a folder or item every reader loses.
    void checkNamedNode(const ndb::Node& table, std::uint32_t rowId, const std::string& where, const ndb::Node* parent) {
        if (!parent && rowsNameNodes(table.nid()) && !std::binary_search(nodes_.begin(), nodes_.end(), rowId))
            problems_.error(where + ": its row names node " + hex(rowId) + ", which is not in the node B-tree");
        if (parent && ndb::nidType(table.nid()) == NidType::AttachmentTable && !parent->subnode(rowId))
            problems_.error(where + ": its row names attachment " + hex(rowId) + ", which is not a subnode of its message");
    }

    // Every record of the row index must name a row of its own whose dwRowID is the record's key.
    void checkRowIndex(const ndb::Node& node, const ltp::TableContext& tc, const std::string& where) {
        const ltp::HeapOnNode heap(node);
        const auto info = heap.get(heap.userRoot());
        const ltp::Hid index = util::readU32(info, kTcInfoRowIndexAt, "the table header");
        if (index == 0) return;
        std::vector<bool> named(tc.rowCount());  // a bit a row: contents tables hold tens of thousands
        ltp::BTreeOnHeap(heap, index).forEach([&](std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
            const std::uint32_t rowId = util::le32(key.data());
            const std::uint32_t row = data.size() == 4 ? util::le32(data.data()) : util::le16(data.data());
            std::string wrong;
            if (row >= tc.rowCount()) wrong = "names row " + std::to_string(row) + " of " + std::to_string(tc.rowCount());
            else if (named[row]) wrong = "names row " + std::to_string(row) + " a second time";
            else if (tc.rowId(row) != rowId) wrong = "names row " + std::to_string(row) + ", whose id is " + hex(tc.rowId(row));
            if (row < tc.rowCount()) named[row] = true;
            if (!wrong.empty()) problems_.error(where + ": the row index entry for row id " + hex(rowId) + " " + wrong);
        });
    }

    Problems& problems_;
    const std::vector<Nid>& nodes_;  // sorted
};

// Every named property id of the store resolves through the map: its GUID index and string
// offsets must lie inside its streams.
void checkNameToIdMap(const ndb::NodeDatabase& db, Problems& problems) {
    try {
        (void)messaging::NameToIdMap(db);
    } catch (const Error& e) {
        problems.error("node " + hex(ndb::kNidNameToIdMap) + ": " + withoutPreamble(e.what()));
    }
}

}  // namespace

void checkNodeContents(const std::shared_ptr<const ndb::NodeDatabase>& db, const FileLayout& layout) {
    std::vector<Nid> nodes;  // 4 bytes a node where a set would take 40
    nodes.reserve(layout.nodes.size());
    for (const auto& entry : layout.nodes) nodes.push_back(entry.nid);
    std::sort(nodes.begin(), nodes.end());
    ContentCheck check(layout.problems, nodes);
    for (const auto& entry : layout.nodes) {
        if (layout.damagedNodes.count(entry.nid) != 0) continue;  // its blocks are reported already
        const std::string where = "node " + hex(entry.nid);
        std::optional<ndb::Node> node;
        try {
            node = db->node(entry);  // found by the NBT walk: not looked up again
        } catch (const Error&) {
            continue;  // its data or subnode tree is damaged: the node tree walk says how
        }
        const std::size_t errorsBefore = layout.problems.errors();
        check.node(*node, where, 0);
        // The map's own streams, once its property context has read well.
        if (entry.nid == ndb::kNidNameToIdMap && layout.problems.errors() == errorsBefore)
            checkNameToIdMap(*db, layout.problems);
    }
}

}  // namespace pst::check
