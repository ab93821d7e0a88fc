#pragma once
// One folder: its property context, and two of the tables beside it in the NBT that share its NID
// index: the hierarchy table (its subfolders) and the contents table (its messages).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pst/ltp/property_context.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

class Folder {
public:
    // Reads the folder's PC; throws pst::Error when it is missing or damaged.
    Folder(std::shared_ptr<const ndb::NodeDatabase> db, ndb::Nid nid);
    Folder(std::shared_ptr<const ndb::NodeDatabase> db, const ndb::Node& node);

    ndb::Nid nid() const { return nid_; }
    ndb::Nid parentNid() const { return parentNid_; }  // the parent folder, as the NBT says
    const ltp::PropertyContext& properties() const { return pc_; }

    std::string displayName() const;
    std::optional<std::string> containerClass() const;  // PidTagContainerClass
    std::int32_t contentCount() const;                  // PidTagContentCount; 0 when absent

    // Row ids of the folder's tables, in row order; empty when a folder has no such table. A
    // subfolder listed twice is listed once: a folder tree has each folder in one place.
    std::vector<ndb::Nid> subfolderIds() const;
    std::vector<ndb::Nid> messageIds() const;

private:
    std::vector<ndb::Nid> rowIds(ndb::NidType table) const;

    std::shared_ptr<const ndb::NodeDatabase> db_;
    ndb::Nid nid_;
    ndb::Nid parentNid_;
    ltp::PropertyContext pc_;
};

}  // namespace pst::messaging
