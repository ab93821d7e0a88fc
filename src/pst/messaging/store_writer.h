#pragma once
// A new store being written: the NDB file writer underneath, the folder tree in memory, each
// folder's contents table rows in a temporary file, and the name-to-id map growing as messages
// bring named properties. Messages are written when they are added; folders, their tables, the map and the
// message store are written once, at close. A new store holds what every store needs: the
// message store, the name-to-id map, the root folder with the IPM subtree ("Top of Personal
// Folders") and "Deleted Items" below it, the search root, the search queues and the table
// templates.
//
// What is written at close is kept measured as it grows (each folder's property context and
// tables exactly, the rows of the tables and the name-to-id map by a bound), so that the writer
// can tell at any time how large the file will be at most once closed, and refuse a message that
// would take it past its size limit while the file can still close.

#include <cstdint>
#include <filesystem>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pst/ltp/table_rows.h"
#include "pst/messaging/message_content.h"
#include "pst/messaging/message_list.h"
#include "pst/messaging/name_map_writer.h"
#include "pst/messaging/row_spill.h"
#include "pst/ndb/file_writer.h"

namespace pst::messaging {

struct NewStoreOptions {
    bool unicode = true;
    ndb::CryptMethod crypt = ndb::CryptMethod::Permute;
    std::string displayName = "Personal Folders";
    std::optional<std::string> password;  // kept only as its check value
    std::uint64_t maxFileSize = 0;        // 0: the format's own limit
};

class StoreWriter {
public:
    static constexpr ndb::Nid kTopFolder = 0x8022;
    static constexpr ndb::Nid kSearchRoot = 0x8042;
    static constexpr ndb::Nid kDeletedItems = 0x8062;

    // Creates the file; throws pst::Error(Exists) when the path names an existing file.
    StoreWriter(const std::filesystem::path& path, const NewStoreOptions& options);
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    bool unicode() const { return file_.format().unicode; }
    const std::string& displayName() const { return options_.displayName; }
    const std::filesystem::path& path() const { return file_.path(); }
    bool closed() const { return closed_; }
    std::uint64_t size() const { return file_.size(); }  // bytes written so far
    // At most the size of the file if it were closed now.
    std::uint64_t closedSizeBound() const;
    // From now on, a message that could take the closed file past `bytes` is refused with
    // pst::Error(TooLarge) and leaves nothing behind; none goes back to the limit the store was
    // made with. The format's own limit always holds.
    void limitSize(std::optional<std::uint64_t> bytes) { limit_ = bytes; }

    // Folders, by NID. Each throws pst::Error(NotFound) for a folder that is not (or no longer)
    // in the store.
    const std::vector<ndb::Nid>& subfolders(ndb::Nid folder) const;
    const std::string& folderName(ndb::Nid folder) const;
    const std::string& containerClass(ndb::Nid folder) const;  // empty when it has none
    // Adds a folder below `parent`; the caller checks that the name is free.
    ndb::Nid addFolder(ndb::Nid parent, const std::string& name, const std::string& containerClass);
    // Removes a folder with its subfolders and messages; throws pst::Error(InvalidArgument) for
    // the folders every store keeps.
    void deleteFolder(ndb::Nid folder);
    static bool isKeptFolder(ndb::Nid folder);

    // Messages: written at once, listed in their folder's contents table at close.
    NameMapWriter& names() { return names_; }
    // Whether messages of `source` (with its map `names`) can be taken as they are stored: the
    // same format with 512-byte pages, and every named property id of the source naming the same
    // property here.
    bool takesStoredMessagesFrom(const ndb::NodeDatabase& source, const NameToIdMap& names);
    ndb::Nid addMessage(ndb::Nid folder, const MessageContent& message);
    std::size_t messageCount(ndb::Nid folder) const;
    // The contents table row of a folder's message (position from 0).
    PropertyMap messageRow(ndb::Nid folder, std::size_t position) const;

    // Writes folders, tables, the map and the message store, then the NDB structures.
    void close();
    void discard();

private:
    struct FolderRecord {
        explicit FolderRecord(RowSpill& spill) : messages(spill) {}
        ndb::Nid parent = 0;
        std::string name;
        std::string containerClass;
        std::vector<ndb::Nid> subfolders;
        MessageList messages;
        bool search = false;
    };
    FolderRecord& record(ndb::Nid folder);
    const FolderRecord& record(ndb::Nid folder) const;
    void addKeptFolder(ndb::Nid nid, ndb::Nid parent, const std::string& name,
                       const std::string& containerClass);
    void writeFolder(ndb::Nid nid, const FolderRecord& folder);
    ndb::NodeContent folderNode(const FolderRecord& folder) const;
    ltp::TableRows withContentsRow(const FolderRecord& folder, const PropertyMap& row) const;
    // The size the file may not pass: the format's ceiling (or the store's own, maxFileSize), or
    // the limit set by limitSize() when that is lower.
    std::uint64_t fileSizeCeiling() const;
    void requireRoom(const ndb::Footprint& message, const ltp::TableRows& rows) const;
    ndb::NodeRefs writeMessage(const MessageContent& message, const ltp::TableRows& rows);
    ndb::Footprint closingFootprint(const ltp::TableRows& rows) const;
    const ndb::Footprint& nameMapFootprint() const;
    ndb::NodeContent messageStoreNode() const;
    void writeMessageStore();
    void writeFixedNodes();
    std::vector<std::uint8_t> entryIdOf(ndb::Nid nid) const;

    NewStoreOptions options_;
    ndb::FileWriter file_;
    std::array<std::uint8_t, 16> providerUid_{};
    RowSpill rows_;  // before the folders, whose message lists wait in it
    std::map<ndb::Nid, FolderRecord> folders_;
    NameMapWriter names_;
    std::optional<std::uint64_t> limit_;
    bool closed_ = false;

    // What close() will write: the message store and fixed nodes, each folder's property context
    // and tables without rows, exactly; the rows of the tables by a bound; the name-to-id map
    // measured again whenever it changed.
    ndb::Footprint emptyTables_;  // the three tables of a folder, without rows
    ndb::Footprint closingNodes_;
    ltp::TableRows tableRows_;
    mutable std::optional<std::pair<std::uint64_t, ndb::Footprint>> nameMap_;  // by names_.changes()
};

}  // namespace pst::messaging
