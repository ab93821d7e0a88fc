/*
 * Builds a new store in two phases: messages go to the file as they are added, while the folder
 * tree, the contents rows and the name map wait until close() writes them. Running totals of what
 * close() will write are kept in closingNodes_ and tableRows_, and addMessage() has each message
 * tested against them before it is kept. The constructor fills those totals first, then registers
 * the folders every store has. Once close() or discard() has gone through, a further call of
 * either does nothing.
 */
#include "pst/messaging/store_writer.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "pst/error.h"
#include "pst/ltp/pc_builder.h"
#include "pst/ltp/tc_builder.h"
#include "pst/messaging/message.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/password_check.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/store_tables.h"
#include "pst/util/little_endian.h"
#include "pst/util/utf8_path.h"

namespace pst::messaging {
namespace {

using ndb::Nid;
using ndb::NidType;

constexpr ltp::PropId kRecordKey = 0x0FF9;
constexpr ltp::PropId kValidFolderMask = 0x35DF;
constexpr ltp::PropId kIpmWastebasketEntryId = 0x35E3;
constexpr ltp::PropId kFinderEntryId = 0x35E7;
constexpr ltp::PropId kAssocContentCount = 0x3617;
// IPM subtree, wastebasket and finder (search root) entry ids are valid.
constexpr std::int32_t kValidFolders = 0x01 | 0x08 | 0x80;

const Guid kPsetidCommon = {0x08, 0x20, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
const Guid kPsInternetHeaders = {0x86, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// A folder's tables share its NID index and differ only in type, so their NIDs are derived and
// need no storage. Deleted Items, 0x8062, has index 0x403, and its tables get 0x806D, 0x806E and
// 0x806F.
Nid tableOf(Nid folder, NidType type) { return ndb::makeNid(type, ndb::nidIndex(folder)); }

std::array<std::uint8_t, 16> newProviderUid() {
    std::random_device random;
    // The clock is mixed in because the standard lets a random_device be deterministic, and two
    // stores should still get different UIDs.
    std::seed_seq seed{random(), random(), random(),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937 generator(seed);
    std::array<std::uint8_t, 16> uid{};
    for (auto& b : uid) b = static_cast<std::uint8_t>(generator());
    return uid;
}

ndb::FileWriterOptions fileOptions(const NewStoreOptions& options) {
    return {options.unicode, options.crypt, options.maxFileSize, options.password.has_value()};
}

}  // namespace

StoreWriter::StoreWriter(const std::filesystem::path& path, const NewStoreOptions& options)
    : options_(options), file_(path, fileOptions(options)), providerUid_(newProviderUid()) {
    // Measured before the first addKeptFolder() call, which adds this sum to closingNodes_ for
    // each folder.
    emptyTables_ = file_.footprint(hierarchyTable(unicode()).build()) +
                   file_.footprint(contentsTable(unicode()).build()) +
                   file_.footprint(associatedContentsTable(unicode()).build());
    const auto fixed = fixedNodes(unicode());
    // Exact already, since the message store node depends only on the options and the provider
    // UID, and neither changes later.
    closingNodes_ = file_.footprint(messageStoreNode());
    for (const auto& [nid, content] : fixed) closingNodes_ += file_.footprint(content);
    closingNodes_.nodes += 1 + fixed.size();  // the message store and the fixed nodes
    // Order matters: a parent must be registered before its children, or folders_.at(parent)
    // throws. The root is given as its own parent, which addKeptFolder() takes as the sign that it
    // has no row anywhere.
    addKeptFolder(ndb::kNidRootFolder, ndb::kNidRootFolder, "", "");
    addKeptFolder(kTopFolder, ndb::kNidRootFolder, "Top of Personal Folders", "");
    addKeptFolder(kSearchRoot, ndb::kNidRootFolder, "Search Root", "");
    addKeptFolder(kDeletedItems, kTopFolder, "Deleted Items", "IPF.Note");
    // Readers refuse a name-to-id map with an empty stream, so every store starts with entries
    // that fill all three, as Outlook's new stores do: PidLidReminderDelta of PSETID_Common, which
    // Outlook's own items carry, and the string-named "content-class" of PS_INTERNET_HEADERS.
    names_.seed({kPsetidCommon, 0x8501, {}});
    names_.seed({kPsInternetHeaders, std::nullopt, "content-class"});
    // Folders added later take NIDs past the ones every store has.
    while (ndb::nidIndex(file_.allocateNid(NidType::NormalFolder)) < ndb::nidIndex(kDeletedItems)) {
    }
}

// Registers a folder in memory and in the closing totals; nothing reaches the file before close().
// addFolder() uses it too, so it is not limited to the folders that cannot be deleted.
void StoreWriter::addKeptFolder(Nid nid, Nid parent, const std::string& name,
                                const std::string& containerClass) {
    FolderRecord folder(rows_);
    folder.parent = parent;
    folder.name = name;
    folder.containerClass = containerClass;
    // Its property context and tables (four nodes), and its row in its parent's hierarchy table.
    closingNodes_ += file_.footprint(folderNode(folder)) + emptyTables_;
    closingNodes_.nodes += 4;
    // The record is moved away here, so it has to be measured above, and the row below is built
    // from the arguments.
    folders_.emplace(nid, std::move(folder));
    // Without this return the root would be listed as its own subfolder.
    if (parent == nid) return;
    auto& siblings = folders_.at(parent).subfolders;
    // A hierarchy table enters the row bound with its first row; without rows it is already
    // covered by emptyTables_.
    if (siblings.empty()) tableRows_.addTable();
    // Measured with zero counts; writeFolder() builds the real row from the counts that hold at
    // close.
    tableRows_.addRow(hierarchyColumnCount(), hierarchyRowOf(name, containerClass, 0, 0, false));
    siblings.push_back(nid);
}

// messageStoreNode() writes the entry ids of three of these and the root is the ancestor of all
// folders, so none of them may disappear.
bool StoreWriter::isKeptFolder(Nid folder) {
    return folder == ndb::kNidRootFolder || folder == kTopFolder || folder == kSearchRoot ||
           folder == kDeletedItems;
}

StoreWriter::FolderRecord& StoreWriter::record(Nid folder) {
    const auto found = folders_.find(folder);
    if (found == folders_.end())
        throw Error(Status::NotFound, "The folder was deleted from the new store");
    return found->second;
}

const StoreWriter::FolderRecord& StoreWriter::record(Nid folder) const {
    // The other overload only looks the folder up, so casting const away modifies nothing.
    return const_cast<StoreWriter*>(this)->record(folder);
}

// The references returned here point into a std::map: they survive the addition of other folders
// but not the deletion of their own. The subfolder list changes with every child added or removed,
// so loop over a copy when doing either.
const std::vector<Nid>& StoreWriter::subfolders(Nid folder) const { return record(folder).subfolders; }
const std::string& StoreWriter::folderName(Nid folder) const { return record(folder).name; }
const std::string& StoreWriter::containerClass(Nid folder) const {
    return record(folder).containerClass;
}

Nid StoreWriter::addFolder(Nid parent, const std::string& name, const std::string& containerClass) {
    // Called only for its exception: an unknown parent is refused before a NID is used up.
    record(parent);
    const Nid nid = file_.allocateNid(NidType::NormalFolder);
    addKeptFolder(nid, parent, name, containerClass);
    return nid;
}

// Unlinks the folder from its parent, then walks the subtree with an explicit stack. closingNodes_
// and tableRows_ are not lowered, so closedSizeBound() goes on counting what was deleted and
// remains an upper bound.
void StoreWriter::deleteFolder(Nid folder) {
    if (isKeptFolder(folder))
        throw Error(Status::InvalidArgument,
                    "The folder \"" + record(folder).name + "\" belongs to every store and cannot be deleted");
    auto& siblings = record(record(folder).parent).subfolders;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), folder), siblings.end());
    std::vector<Nid> pending{folder};
    while (!pending.empty()) {
        const Nid nid = pending.back();
        pending.pop_back();
        const FolderRecord& gone = record(nid);
        gone.messages.forEach([&](const MessageRecord& message) { file_.removeNode(message.nid); });
        // The children are copied to the stack before the erase, which destroys the record that
        // `gone` refers to.
        pending.insert(pending.end(), gone.subfolders.begin(), gone.subfolders.end());
        folders_.erase(nid);
    }
}

// The name maps are compared last, so a source of another format is turned down before alignWith()
// is called.
bool StoreWriter::takesStoredMessagesFrom(const ndb::NodeDatabase& source, const NameToIdMap& names) {
    // Blocks of the 4 KiB layout (larger, maybe compressed) do not fit a file with 512-byte pages.
    return source.unicode() == unicode() && !source.largePages() && names_.alignWith(names);
}

// With maxFileSize 0 the format's maximum applies. With maxFileSize at 10 GB, a limit_ of 4 GB
// gives 4 GB and one of 20 GB still gives 10 GB. Unlike maxFileSize, a limit_ of 0 is a real limit
// of zero bytes.
std::uint64_t StoreWriter::fileSizeCeiling() const {
    const std::uint64_t own = options_.maxFileSize ? options_.maxFileSize : file_.format().maxFileSize();
    return limit_ ? std::min(*limit_, own) : own;
}

// Building the map just to measure it for each message would be wasteful, so the result is kept
// until names_.changes() moves on. The reference returned is good only until the next measurement.
const ndb::Footprint& StoreWriter::nameMapFootprint() const {
    if (!nameMap_ || nameMap_->first != names_.changes()) {
        auto footprint = file_.footprint(names_.build(unicode()));
        footprint.nodes = 1;
        nameMap_.emplace(names_.changes(), footprint);
    }
    return nameMap_->second;
}

// Takes the rows as an argument so that a message can be tested with rows that are not yet part of
// tableRows_.
ndb::Footprint StoreWriter::closingFootprint(const ltp::TableRows& rows) const {
    return closingNodes_ + rows.footprint(file_.format()) + nameMapFootprint();
}

std::uint64_t StoreWriter::closedSizeBound() const {
    return file_.closedSizeBound(closingFootprint(tableRows_));
}

// A message is refused while the file could take it and still close within its limit, with the
// rows it brings to the tables written at close.
void StoreWriter::requireRoom(const ndb::Footprint& message, const ltp::TableRows& rows) const {
    const std::uint64_t limit = fileSizeCeiling();
    // The extra Footprint counts the message's own node. A file that would land exactly on the
    // limit is accepted.
    if (file_.closedSizeBound(closingFootprint(rows) + message + ndb::Footprint{0, 0, 1}) <= limit) return;
    // Only chooses the wording: a limit equal to the format's maximum is reported as the format's.
    const bool formatLimit = limit == file_.format().maxFileSize();
    throw Error(Status::TooLarge, "The item does not fit in " + util::utf8Of(file_.path()) + ": the file would pass " +
                                      (formatLimit ? std::string("the largest size its format allows")
                                                   : "its size limit of " + std::to_string(limit) + " bytes"));
}

// Works on a copy, which addMessage() makes current only after the message is in the file. The
// first message of a folder also brings its contents table into the bound.
ltp::TableRows StoreWriter::withContentsRow(const FolderRecord& folder, const PropertyMap& row) const {
    ltp::TableRows rows = tableRows_;
    if (folder.messages.size() == 0) rows.addTable();
    rows.addRow(contentsColumnCount(), row);
    return rows;
}

// Takes the content in the first form present: a stored node to copy, a node already built, or
// properties to build one from. The room check comes before the write in each case.
ndb::NodeRefs StoreWriter::writeMessage(const MessageContent& message, const ltp::TableRows& rows) {
    if (message.stored) {
        // Measuring a stored message walks its subnodes once more: only worth it under a limit.
        if (fileSizeCeiling() != UINT64_MAX) requireRoom(file_.copiedFootprint(*message.stored), rows);
        return file_.copyNode(*message.stored);
    }
    if (message.built) {
        requireRoom(file_.footprint(*message.built), rows);
        return file_.writeNode(*message.built);
    }
    const auto node = buildMessageNode(message, unicode());
    requireRoom(file_.footprint(node), rows);
    return file_.writeNode(node);
}

Nid StoreWriter::addMessage(Nid folder, const MessageContent& message) {
    FolderRecord& target = record(folder);
    const auto row = contentsRowOf(message.properties);
    auto rows = withContentsRow(target, row);
    // A message that fails half-way (a block of its source fails its CRC, the disk is full)
    // takes back the blocks it wrote: the new file keeps nothing of it.
    const auto mark = file_.startUndoable();
    Nid nid = 0;
    try {
        const auto refs = writeMessage(message, rows);
        // Allocated after the blocks are written, so a message refused for its size or failing on
        // the way uses up no NID.
        nid = file_.allocateNid(NidType::NormalMessage);
        file_.putNode(nid, refs, folder);
    } catch (...) {
        file_.undo(mark);
        throw;
    }
    file_.endUndoable();
    // Memory follows the file: the folder's list and the row bound change only now, so a failure
    // above leaves both as they were.
    target.messages.add({nid, ItemSummary(row).isRead(), rows_.append(row)});
    tableRows_ = std::move(rows);
    return nid;
}

std::size_t StoreWriter::messageCount(Nid folder) const { return record(folder).messages.size(); }

PropertyMap StoreWriter::messageRow(Nid folder, std::size_t position) const {
    // Read back from the rows that addMessage() set aside, as the contents table itself is not
    // written until close().
    return rows_.read(record(folder).messages.at(position).contentsRow);
}

// The UID fills bytes 4 to 19 and the NID bytes 20 to 23, low byte first: kTopFolder, 0x8022, ends
// the id with 22 80 00 00. The UID must be the one messageStoreNode() stores as record key.
std::vector<std::uint8_t> StoreWriter::entryIdOf(Nid nid) const {
    std::vector<std::uint8_t> id(24, 0);  // four flag bytes, the provider UID, the NID
    for (std::size_t i = 0; i < providerUid_.size(); ++i) id[4 + i] = providerUid_[i];
    util::putU32(id, 20, nid);
    return id;
}

// A folder's property context: its counts take the same room whatever they are.
ndb::NodeContent StoreWriter::folderNode(const FolderRecord& folder) const {
    ltp::PropertyContextBuilder pc(unicode());
    pc.setUnicode(tag::kDisplayName, folder.name);
    pc.setInt32(tag::kContentCount, static_cast<std::int32_t>(folder.messages.size()));
    pc.setInt32(tag::kContentUnreadCount, static_cast<std::int32_t>(folder.messages.unreadCount()));
    pc.setBool(tag::kSubfolders, !folder.subfolders.empty());
    pc.setInt32(kAssocContentCount, 0);
    // Name and class never change after creation, so the size measured in addKeptFolder() still
    // holds at close. A property whose size could vary later would break that total.
    if (!folder.containerClass.empty()) pc.setUnicode(tag::kContainerClass, folder.containerClass);
    return pc.build();
}

void StoreWriter::writeFolder(Nid nid, const FolderRecord& folder) {
    file_.putNode(nid, file_.writeNode(folderNode(folder)), folder.parent);

    auto hierarchy = hierarchyTable(unicode());
    for (const Nid child : folder.subfolders) {
        const auto& sub = folders_.at(child);
        hierarchy.addRow(child, hierarchyRowOf(sub.name, sub.containerClass, sub.messages.size(),
                                               sub.messages.unreadCount(), !sub.subfolders.empty()));
    }
    // A folder may hold any number of messages: its contents table goes to the file row by row.
    auto contents = contentsTable(file_);
    folder.messages.forEach(
        [&](const MessageRecord& message) { contents.addRow(message.nid, rows_.read(message.contentsRow)); });
    // The tables are tied to their folder by NID index alone, so they are put with parent 0.
    file_.putNode(tableOf(nid, NidType::HierarchyTable), file_.writeNode(std::move(hierarchy).build()), 0);
    file_.putNode(tableOf(nid, NidType::ContentsTable), std::move(contents).write(), 0);
    file_.putNode(tableOf(nid, NidType::AssocContentsTable),
                  file_.writeNode(associatedContentsTable(unicode()).build()), 0);
}

ndb::NodeContent StoreWriter::messageStoreNode() const {
    ltp::PropertyContextBuilder pc(unicode());
    pc.setBinary(kRecordKey, providerUid_);
    pc.setUnicode(tag::kDisplayName, options_.displayName);
    // The mask, 0x89, declares the three entry ids set below; change them together.
    pc.setInt32(kValidFolderMask, kValidFolders);
    pc.setBinary(tag::kIpmSubtreeEntryId, entryIdOf(kTopFolder));
    pc.setBinary(kIpmWastebasketEntryId, entryIdOf(kDeletedItems));
    pc.setBinary(kFinderEntryId, entryIdOf(kSearchRoot));
    // An empty password counts as none. Otherwise only the check value is stored, not the text.
    if (options_.password && !options_.password->empty())
        pc.setInt32(tag::kPstPassword,
                    static_cast<std::int32_t>(passwordCheckValue(*options_.password)));
    return pc.build();
}

void StoreWriter::writeMessageStore() {
    file_.putNode(ndb::kNidMessageStore, file_.writeNode(messageStoreNode()), 0);
    file_.putNode(ndb::kNidNameToIdMap, file_.writeNode(names_.build(unicode())), 0);
}

void StoreWriter::writeFixedNodes() {
    for (const auto& [nid, content] : fixedNodes(unicode())) file_.putNode(nid, file_.writeNode(content), 0);
}

// Folders come first and file_.close() last, as it finishes the structures that refer to the nodes
// put before it. closed_ is set at the very end, so after an exception discard() still acts.
void StoreWriter::close() {
    if (closed_) return;
    for (const auto& [nid, folder] : folders_) writeFolder(nid, folder);
    writeMessageStore();
    writeFixedNodes();
    file_.close();
    closed_ = true;
}

void StoreWriter::discard() {
    // A store that was closed is finished, and a late discard() must not touch it.
    if (closed_) return;
    file_.discard();
    closed_ = true;
}

}  // namespace pst::messaging
