#include "pst/messaging/folder.h"

#include <unordered_set>

#include "pst/ltp/table_context.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {

Folder::Folder(std::shared_ptr<const ndb::NodeDatabase> db, ndb::Nid nid)
    : Folder(db, db->node(nid)) {}

Folder::Folder(std::shared_ptr<const ndb::NodeDatabase> db, const ndb::Node& node)
    : db_(std::move(db)), nid_(node.nid()), parentNid_(node.parentNid()), pc_(node) {}

std::string Folder::displayName() const {
    const auto value = pc_.get(tag::kDisplayName);
    return value ? value->asString() : std::string();
}

std::optional<std::string> Folder::containerClass() const {
    const auto value = pc_.get(tag::kContainerClass);
    if (!value) return std::nullopt;
    return value->asString();
}

std::int32_t Folder::contentCount() const {
    const auto value = pc_.get(tag::kContentCount);
    return value ? value->asInt32() : 0;
}

std::vector<ndb::Nid> Folder::subfolderIds() const {
    auto ids = rowIds(ndb::NidType::HierarchyTable);
    std::unordered_set<ndb::Nid> seen;
    std::erase_if(ids, [&](ndb::Nid id) { return !seen.insert(id).second; });
    return ids;
}

std::vector<ndb::Nid> Folder::messageIds() const { return rowIds(ndb::NidType::ContentsTable); }

std::vector<ndb::Nid> Folder::rowIds(ndb::NidType table) const {
    const auto node = db_->findNode(ndb::makeNid(table, ndb::nidIndex(nid_)));
    if (!node) return {};
    const ltp::TableContext tc(*node);
    std::vector<ndb::Nid> ids;
    ids.reserve(tc.rowCount());
    for (std::size_t row = 0; row < tc.rowCount(); ++row) ids.push_back(tc.rowId(row));
    return ids;
}

}  // namespace pst::messaging
