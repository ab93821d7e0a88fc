/*
 * Opens a store over a node database and answers from its message store properties, with separate
 * rules for offline stores. The password check and the way to the top folder both branch on
 * offline() before they look at a property.
 */
#include "pst/messaging/message_store.h"

#include "pst/error.h"
#include "pst/util/utf8_path.h"
#include "pst/messaging/entry_id.h"
#include "pst/messaging/offline_top_folder.h"
#include "pst/messaging/password_check.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {

MessageStore MessageStore::open(const std::filesystem::path& path) {
    MessageStore store(ndb::NodeDatabase::open(path));
    // Set only here; a store built straight from a database has no name to fall back on.
    store.baseName_ = util::utf8Of(path.stem());
    return store;
}

// db_ must stay declared before pc_, which is read through it.
MessageStore::MessageStore(std::shared_ptr<const ndb::NodeDatabase> db)
    : db_(std::move(db)), pc_(db_->node(ndb::kNidMessageStore)) {}

std::string MessageStore::displayName() const {
    const auto value = pc_.get(tag::kDisplayName);
    const std::string name = value ? value->asString() : std::string();
    return name.empty() ? baseName_ : name;
}

// An OST holds 0xFFFFFFFF here, which is no password's check value.
std::uint32_t MessageStore::passwordCheck() const {
    if (offline()) return 0;
    const auto value = pc_.get(tag::kPstPassword);
    return value ? static_cast<std::uint32_t>(value->asInt32()) : 0;
}

bool MessageStore::acceptsPassword(std::string_view password) const {
    const auto check = passwordCheck();
    // A check value of 0 accepts whatever is given, without computing anything.
    return check == 0 || passwordCheckValue(password) == check;
}

ndb::Nid MessageStore::ipmSubtreeNid() const {
    if (offline()) {
        // When no such folder is found, the entry id below is tried for an offline store too.
        if (const auto found = findOfflineTopFolder(db_)) return *found;
    }
    const auto value = pc_.get(tag::kIpmSubtreeEntryId);
    if (!value)
        throw Error(Status::Corrupt,
                    "The file is damaged: the message store names no top folder (IPM subtree)");
    return nidOfEntryId(value->bytes);
}

}  // namespace pst::messaging
