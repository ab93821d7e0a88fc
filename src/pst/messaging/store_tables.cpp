#include "pst/messaging/store_tables.h"

#include <algorithm>
#include <bitset>

#include "pst/ltp/pc_builder.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {
namespace {

using ltp::kPtBinary;
using ltp::kPtBool;
using ltp::kPtInt32;
using ltp::kPtInt64;
using ltp::kPtSysTime;
using ltp::kPtUnicode;

constexpr ltp::PropType kPtMvInt32 = 0x1003;

const std::vector<ltp::TableColumnSpec> kHierarchyColumns = {
    {0x0E30, kPtBinary},  {0x0E33, kPtInt64}, {0x0E34, kPtBinary}, {0x0E38, kPtInt32},
    {0x3001, kPtUnicode}, {0x3602, kPtInt32}, {0x3603, kPtInt32},  {0x360A, kPtBool},
    {0x3613, kPtUnicode}, {0x6635, kPtInt32}, {0x6636, kPtInt32}};

const std::vector<ltp::TableColumnSpec> kContentsColumns = {
    {0x0017, kPtInt32},   {0x001A, kPtUnicode}, {0x0036, kPtInt32},   {0x0037, kPtUnicode},
    {0x0039, kPtSysTime}, {0x0042, kPtUnicode}, {0x0057, kPtBool},    {0x0058, kPtBool},
    {0x0070, kPtUnicode}, {0x0071, kPtBinary},  {0x0E03, kPtUnicode}, {0x0E04, kPtUnicode},
    {0x0E06, kPtSysTime}, {0x0E07, kPtInt32},   {0x0E08, kPtInt32},   {0x0E17, kPtInt32},
    {0x0E30, kPtBinary},  {0x0E33, kPtInt64},   {0x0E34, kPtBinary},  {0x0E38, kPtInt32},
    {0x0E3C, kPtBinary},  {0x0E3D, kPtBinary},  {0x1097, kPtInt32},   {0x3008, kPtSysTime},
    {0x3013, kPtBinary},  {0x65C6, kPtInt32}};

const std::vector<ltp::TableColumnSpec> kAssociatedColumns = {
    {0x001A, kPtUnicode}, {0x0E07, kPtInt32},  {0x0E17, kPtInt32},  {0x3001, kPtUnicode},
    {0x6800, kPtUnicode}, {0x6803, kPtBool},   {0x6805, kPtMvInt32}, {0x682F, kPtUnicode},
    {0x7003, kPtInt32},   {0x7004, kPtBinary}, {0x7005, kPtBinary}, {0x7006, kPtUnicode},
    {0x7007, kPtInt32}};

const std::vector<ltp::TableColumnSpec> kSearchContentsColumns = {
    {0x0017, kPtInt32},   {0x001A, kPtUnicode}, {0x0036, kPtInt32},   {0x0037, kPtUnicode},
    {0x0042, kPtUnicode}, {0x0057, kPtBool},    {0x0058, kPtBool},    {0x0E03, kPtUnicode},
    {0x0E04, kPtUnicode}, {0x0E05, kPtUnicode}, {0x0E06, kPtSysTime}, {0x0E07, kPtInt32},
    {0x0E08, kPtInt32},   {0x0E17, kPtInt32},   {0x0E2A, kPtBool},    {0x3008, kPtSysTime},
    {0x67F1, kPtInt32}};

const std::vector<ltp::TableColumnSpec> kRecipientTemplateColumns = {
    {0x0C15, kPtInt32},   {0x0E0F, kPtBool},    {0x0FF9, kPtBinary}, {0x0FFE, kPtInt32},
    {0x0FFF, kPtBinary},  {0x3001, kPtUnicode}, {0x3002, kPtUnicode}, {0x3003, kPtUnicode},
    {0x300B, kPtBinary},  {0x3900, kPtInt32},   {0x39FF, kPtUnicode}, {0x3A40, kPtBool}};

const std::vector<ltp::TableColumnSpec> kAttachmentTemplateColumns = {
    {0x0E20, kPtInt32}, {0x3704, kPtUnicode}, {0x3705, kPtInt32}, {0x370B, kPtInt32}};

// The receive folder and outgoing queue tables, and three tables of replication state.
const std::vector<std::pair<ndb::Nid, std::vector<ltp::TableColumnSpec>>> kOtherTemplates = {
    {0x62B, {{0x001A, kPtUnicode}, {0x6605, kPtInt32}}},
    {0x64C, {{0x0039, kPtSysTime}, {0x0E10, kPtInt32}, {0x0E14, kPtInt32}}},
    {0x6B6, {{0x0E33, kPtInt64}, {0x0E37, kPtBinary}, {0x0E38, kPtInt32}}},
    {0x6D7, {{0x001A, kPtUnicode}, {0x0E30, kPtBinary}, {0x0E31, kPtBinary}, {0x0E33, kPtInt64},
             {0x0E34, kPtBinary}, {0x0E38, kPtInt32}, {0x0E3E, kPtBinary}}},
    {0x6F8, {{0x0E33, kPtInt64}, {0x3007, kPtSysTime}}}};

ndb::NodeContent emptyPropertyContext(bool unicode) {
    return ltp::PropertyContextBuilder(unicode).build();
}

// A queue or list node: data that starts empty.
ndb::NodeContent emptyNode() { return {{std::vector<std::uint8_t>{}}, {}}; }

}  // namespace

ltp::TableContextBuilder hierarchyTable(bool unicode) {
    return ltp::TableContextBuilder(unicode, kHierarchyColumns);
}
ltp::TableContextBuilder contentsTable(bool unicode) {
    return ltp::TableContextBuilder(unicode, kContentsColumns);
}
ltp::TableContextBuilder contentsTable(ndb::FileWriter& file) {
    return ltp::TableContextBuilder(file, kContentsColumns);
}
ltp::TableContextBuilder associatedContentsTable(bool unicode) {
    return ltp::TableContextBuilder(unicode, kAssociatedColumns);
}

PropertyMap hierarchyRowOf(const std::string& name, const std::string& containerClass,
                           std::size_t contentCount, std::size_t unreadCount, bool hasSubfolders) {
    PropertyMap row;
    row[tag::kDisplayName] = ltp::unicodeValue(name);
    row[tag::kContentCount] = ltp::int32Value(static_cast<std::int32_t>(contentCount));
    row[tag::kContentUnreadCount] = ltp::int32Value(static_cast<std::int32_t>(unreadCount));
    row[tag::kSubfolders] = ltp::boolValue(hasSubfolders);
    if (!containerClass.empty()) row[tag::kContainerClass] = ltp::unicodeValue(containerClass);
    return row;
}

PropertyMap contentsRowOf(const PropertyMap& message) {
    PropertyMap row;
    for (const auto& column : kContentsColumns) {
        const auto found = message.find(column.id);
        if (found == message.end()) continue;
        auto value = column.type == kPtUnicode ? asUnicodeValue(found->second) : found->second;
        if (value.type == column.type) row.emplace(column.id, std::move(value));
    }
    return row;
}

// Asked for every property of every item copied: a look-up, not a search of the columns.
bool isContentsColumn(ltp::PropId id) {
    static const std::bitset<0x10000> columns = [] {
        std::bitset<0x10000> ids;
        for (const auto& column : kContentsColumns) ids.set(column.id);
        return ids;
    }();
    return columns.test(id);
}

std::size_t hierarchyColumnCount() { return kHierarchyColumns.size(); }
std::size_t contentsColumnCount() { return kContentsColumns.size(); }

std::vector<std::pair<ndb::Nid, ndb::NodeContent>> fixedNodes(bool unicode) {
    std::vector<std::pair<ndb::Nid, ndb::NodeContent>> nodes;
    nodes.emplace_back(0xA1, emptyPropertyContext(unicode));  // normal folder template
    nodes.emplace_back(0xC1, emptyPropertyContext(unicode));  // search folder template
    // The search management queue, search activity list and search domain object.
    for (ndb::Nid nid : {0x1E1u, 0x201u, 0x261u}) nodes.emplace_back(nid, emptyNode());
    nodes.emplace_back(0x60D, hierarchyTable(unicode).build());
    nodes.emplace_back(0x60E, contentsTable(unicode).build());
    nodes.emplace_back(0x60F, associatedContentsTable(unicode).build());
    nodes.emplace_back(0x610, ltp::TableContextBuilder(unicode, kSearchContentsColumns).build());
    nodes.emplace_back(0x671, ltp::TableContextBuilder(unicode, kAttachmentTemplateColumns).build());
    nodes.emplace_back(0x692, ltp::TableContextBuilder(unicode, kRecipientTemplateColumns).build());
    for (const auto& [nid, columns] : kOtherTemplates)
        nodes.emplace_back(nid, ltp::TableContextBuilder(unicode, columns).build());
    return nodes;
}

}  // namespace pst::messaging
