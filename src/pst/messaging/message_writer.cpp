/*
 * Turns message content into a tree of nodes, working from the inside out. buildMessageNode()
 * builds each attachment, recursing first into an embedded message, and assembleMessageNode() then
 * hangs the tables and attachment nodes under the message's property context. Table columns are
 * settled before the rows are added, and cells are fitted to their column's type. Object
 * references are never copied from the properties but written anew for embedded messages.
 */
#include "pst/messaging/message_writer.h"

#include <functional>
#include <set>

#include "pst/ltp/pc_builder.h"
#include "pst/ltp/tc_builder.h"
#include "pst/messaging/message.h"
#include "pst/messaging/property_tags.h"
#include "pst/util/little_endian.h"

namespace pst::messaging {
namespace {

using ltp::PropId;
using ltp::PropType;

// An embedded message's subnode: far above the LTP subnodes its attachment's PC numbers from 1.
constexpr ndb::Nid kEmbeddedMessageNid = ndb::makeNid(ndb::NidType::Ltp, 0x100000);
// Attachment i gets index 0x400 + i, so the second one has 0x401.
constexpr ndb::Nid kFirstAttachmentIndex = 0x400;

// The columns readers expect of every recipients table, then whatever else the rows carry.
const std::vector<ltp::TableColumnSpec> kRecipientColumns = {
    {0x0C15, ltp::kPtInt32},  {0x0E0F, ltp::kPtBool},   {0x0FF9, ltp::kPtBinary},
    {0x0FFE, ltp::kPtInt32},  {0x0FFF, ltp::kPtBinary}, {0x3001, ltp::kPtUnicode},
    {0x3002, ltp::kPtUnicode}, {0x3003, ltp::kPtUnicode}, {0x300B, ltp::kPtBinary},
    {0x3900, ltp::kPtInt32},  {0x39FF, ltp::kPtUnicode}, {0x3A40, ltp::kPtBool}};

// These ids also decide which properties attachmentRow() looks up.
const std::vector<ltp::TableColumnSpec> kAttachmentColumns = {
    {0x0E20, ltp::kPtInt32}, {0x3704, ltp::kPtUnicode}, {0x3705, ltp::kPtInt32},
    {0x370B, ltp::kPtInt32}, {0x3707, ltp::kPtUnicode}};

// Columns taken from the rows stop at this total, fixed ones included; a recipient's property left
// without a column is not written.
constexpr std::size_t kMaxTableColumns = 253;

bool isString(PropType type) { return type == ltp::kPtString8 || type == ltp::kPtUnicode; }

// A cell for a column: the value itself when the types agree, a string converted to the
// column's PT_UNICODE, else none.
std::optional<ltp::PropertyValue> cellFor(const ltp::TableColumnSpec& column,
                                          const ltp::PropertyValue& value) {
    if (value.type == column.type) return value;
    if (column.type == ltp::kPtUnicode && isString(value.type)) return asUnicodeValue(value);
    return std::nullopt;
}

// The fixed columns, then each further property the rows hold (first type seen wins).
std::vector<ltp::TableColumnSpec> columnsOf(const std::vector<ltp::TableColumnSpec>& fixed,
                                            const std::vector<PropertyMap>& rows) {
    std::vector<ltp::TableColumnSpec> columns = fixed;
    // Marked as known so that a row carrying them does not add them as ordinary columns; the row
    // id is handed to addRow() on its own.
    std::set<PropId> known{ltp::kPropLtpRowId, ltp::kPropLtpRowVer};
    for (const auto& column : fixed) known.insert(column.id);
    for (const auto& row : rows)
        for (const auto& [id, value] : row)
            if (columns.size() < kMaxTableColumns && known.insert(id).second &&
                value.type != ltp::kPtObject)
                columns.push_back({id, value.type});
    return columns;
}

std::map<PropId, ltp::PropertyValue> cellsOf(const std::vector<ltp::TableColumnSpec>& columns,
                                             const PropertyMap& row) {
    std::map<PropId, ltp::PropertyValue> cells;
    // Goes by the columns, so a property without one is passed over, and a value whose type cannot
    // be fitted leaves its cell out.
    for (const auto& column : columns) {
        const auto found = row.find(column.id);
        if (found == row.end()) continue;
        if (auto cell = cellFor(column, found->second)) cells.emplace(column.id, std::move(*cell));
    }
    return cells;
}

ndb::NodeContent propertiesNode(const PropertyMap& properties, bool unicode) {
    ltp::PropertyContextBuilder pc(unicode);
    // An object value names a subnode by NID, and no such subnode is built here, so it is left
    // out.
    for (const auto& [id, value] : properties)
        if (value.type != ltp::kPtObject) pc.set(id, value);
    return pc.build();
}

std::uint32_t nodeSize(const ndb::NodeContent& node) {
    std::size_t size = 0;
    // Counts the node's own data blocks, not its subnodes: blocks of 8000 and 500 bytes give 8500.
    for (const auto& block : node.blocks) size += block.size();
    return static_cast<std::uint32_t>(size);
}

// Eight bytes, little-endian: the NID of the subnode, then its size.
std::vector<std::uint8_t> objectReference(ndb::Nid nid, std::uint32_t size) {
    std::vector<std::uint8_t> bytes;
    util::appendLe(bytes, nid, 4);
    util::appendLe(bytes, size, 4);
    return bytes;
}

// Row ids are the recipients' positions from 0. With no recipients the table is still built, with
// its fixed columns and no rows.
ndb::NodeContent recipientsTable(const std::vector<PropertyMap>& recipients, bool unicode) {
    const auto columns = columnsOf(kRecipientColumns, recipients);
    ltp::TableContextBuilder table(unicode, columns);
    for (std::size_t i = 0; i < recipients.size(); ++i)
        table.addRow(static_cast<std::uint32_t>(i), cellsOf(columns, recipients[i]));
    return std::move(table).build();
}

}  // namespace

ltp::PropertyValue asUnicodeValue(const ltp::PropertyValue& value) {
    if (value.type != ltp::kPtString8) return value;
    return ltp::unicodeValue(value.storedText());
}

ndb::NodeContent attachmentNode(ltp::PropertyContextBuilder& pc, std::optional<ndb::NodeContent> embedded) {
    if (!embedded) return pc.build();
    // The reference has to be set before the context is built, and the size taken before the
    // embedded node is moved away.
    pc.set(tag::kAttachDataObject,
           {ltp::kPtObject, objectReference(kEmbeddedMessageNid, nodeSize(*embedded))});
    auto node = pc.build();
    // Appended, since the built context may already have subnodes of its own.
    node.subnodes.push_back({kEmbeddedMessageNid, std::move(*embedded)});
    return node;
}

ndb::NodeContent assembleMessageNode(ndb::NodeContent properties, const std::vector<PropertyMap>& recipients,
                                     std::vector<AttachmentNode> attachments, bool unicode) {
    auto node = std::move(properties);
    node.subnodes.push_back({kNidRecipientTable, recipientsTable(recipients, unicode)});
    // Unlike the recipients table, the attachments table is left out when it would be empty.
    if (attachments.empty()) return node;

    // No rows are passed, so the table has the fixed columns only; an attachment's other
    // properties are found in its own node.
    const auto columns = columnsOf(kAttachmentColumns, {});
    ltp::TableContextBuilder table(unicode, columns);
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const auto nid = ndb::makeNid(ndb::NidType::Attachment,
                                      kFirstAttachmentIndex + static_cast<ndb::Nid>(i));
        // The row id and the subnode share one NID; this is how Message::attachmentIds() leads a
        // reader to the attachment.
        table.addRow(nid, cellsOf(columns, attachments[i].row));
        node.subnodes.push_back({nid, std::move(attachments[i].node)});
    }
    node.subnodes.push_back({kNidAttachmentTable, std::move(table).build()});
    return node;
}

// Works from the properties, recipients and attachments alone and looks at neither stored nor
// built. For a message that is laidOut() it would therefore write just the few properties that
// describe it.
ndb::NodeContent buildMessageNode(const MessageContent& message, bool unicode) {
    std::vector<AttachmentNode> attachments;
    attachments.reserve(message.attachments.size());
    for (const auto& attachment : message.attachments) {
        ltp::PropertyContextBuilder pc(unicode);
        for (const auto& [id, value] : attachment.properties)
            if (value.type != ltp::kPtObject) pc.set(id, value);
        std::optional<ndb::NodeContent> embedded;
        // Recurses once per level of embedding, so the whole inner message exists before its
        // attachment's node is made.
        if (attachment.embedded) embedded = buildMessageNode(*attachment.embedded, unicode);
        const auto row = attachmentRow([&](ltp::PropId id) -> std::optional<ltp::PropertyValue> {
            const auto found = attachment.properties.find(id);
            if (found == attachment.properties.end()) return std::nullopt;
            return found->second;
        });
        attachments.push_back({row, attachmentNode(pc, std::move(embedded))});
    }
    return assembleMessageNode(propertiesNode(message.properties, unicode), message.recipients,
                               std::move(attachments), unicode);
}

// The table's own columns count too: a row version an attachment carries is its row's.
PropertyMap attachmentRow(const std::function<std::optional<ltp::PropertyValue>(ltp::PropId)>& get) {
    PropertyMap row;
    // Values are taken whatever their type; cellsOf() drops a mismatch later, when the row is
    // added.
    for (const auto& column : columnsOf(kAttachmentColumns, {}))
        if (auto value = get(column.id)) row.emplace(column.id, std::move(*value));
    return row;
}

}  // namespace pst::messaging
