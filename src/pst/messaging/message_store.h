#pragma once
// The message store (NID 0x21): the store's own properties, its password check value, and the
// way to its folders (the IPM subtree, "Top of Personal Folders") and messages. An offline store
// (OST) has no password, whatever its check value holds, and its IPM subtree is the folder
// "IPM_SUBTREE" of its mailbox root.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "pst/ltp/property_context.h"
#include "pst/messaging/folder.h"
#include "pst/messaging/message.h"
#include "pst/messaging/name_to_id_map.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

class MessageStore {
public:
    // Opens a PST file read-only; throws pst::Error (NotPst, Corrupt, Io, ...).
    static MessageStore open(const std::filesystem::path& path);
    // Reads the message store PC of an open database.
    explicit MessageStore(std::shared_ptr<const ndb::NodeDatabase> db);

    const std::shared_ptr<const ndb::NodeDatabase>& database() const { return db_; }
    bool unicode() const { return db_->unicode(); }
    bool offline() const { return db_->header().ost; }  // an OST: the file's content type says so
    const ltp::PropertyContext& properties() const { return pc_; }

    // PidTagDisplayName; when that is empty (as in many OSTs), the base name of the file opened.
    std::string displayName() const;

    // PidTagPstPassword; 0 means the store has no password (always for an OST).
    std::uint32_t passwordCheck() const;
    bool isProtected() const { return passwordCheck() != 0; }
    // True when the store has no password or the password matches its check value.
    bool acceptsPassword(std::string_view password) const;

    // From PidTagIpmSubtreeEntryId; in an OST the "IPM_SUBTREE" folder (see offline_top_folder.h).
    ndb::Nid ipmSubtreeNid() const;
    Folder ipmSubtree() const { return folder(ipmSubtreeNid()); }
    Folder folder(ndb::Nid nid) const { return Folder(db_, nid); }
    Message message(ndb::Nid nid) const { return Message(db_->node(nid)); }
    NameToIdMap nameToIdMap() const { return NameToIdMap(*db_); }

private:
    std::shared_ptr<const ndb::NodeDatabase> db_;
    ltp::PropertyContext pc_;
    std::string baseName_;  // of the file, when opened by path
};

}  // namespace pst::messaging
