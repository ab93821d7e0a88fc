#include "pst/messaging/name_to_id_map.h"

#include <algorithm>
#include <atomic>

#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {

const Guid kPsMapi = {0x28, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
const Guid kPsPublicStrings = {0x29, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

namespace {

constexpr std::size_t kRecordSize = 8;
constexpr ltp::PropId kFirstNamedId = 0x8000;

[[noreturn]] void damaged(const std::string& what) {
    throw Error(Status::Corrupt, "The file is damaged: the name-to-id map " + what);
}

std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::vector<std::uint8_t> binaryOrEmpty(const ltp::PropertyContext& pc, ltp::PropId id) {
    auto value = pc.get(id);
    return value ? std::move(value->bytes) : std::vector<std::uint8_t>{};
}

// wGuid: 1 PS_MAPI, 2 PS_PUBLIC_STRINGS, from 3 on an index into the GUID stream.
Guid guidOf(std::uint16_t guidIndex, const std::vector<std::uint8_t>& guids) {
    if (guidIndex == 1) return kPsMapi;
    if (guidIndex == 2) return kPsPublicStrings;
    Guid guid{};
    if (guidIndex < 3) return guid;  // no property set
    const std::size_t at = std::size_t{guidIndex - 3u} * guid.size();
    if (at + guid.size() > guids.size())
        damaged("names GUID " + std::to_string(guidIndex) + " beyond its GUID stream");
    std::copy_n(guids.begin() + static_cast<std::ptrdiff_t>(at), guid.size(), guid.begin());
    return guid;
}

// A string entry: its byte length, then UTF-16LE text.
std::string stringAt(std::uint32_t offset, const std::vector<std::uint8_t>& strings) {
    if (std::size_t{offset} + 4 > strings.size())
        damaged("names a string at " + std::to_string(offset) + " beyond its string stream");
    const std::uint32_t length = readU32(strings, offset);
    if (length > strings.size() - offset - 4)
        damaged("holds a string of " + std::to_string(length) + " bytes beyond its string stream");
    ltp::PropertyValue text;
    text.type = ltp::kPtUnicode;
    const auto begin = strings.begin() + static_cast<std::ptrdiff_t>(offset) + 4;
    text.bytes.assign(begin, begin + static_cast<std::ptrdiff_t>(length & ~1u));
    return text.asString();
}

}  // namespace

NameToIdMap::NameToIdMap(const ndb::NodeDatabase& db) {
    static std::atomic<std::uint64_t> maps{0};
    serial_ = ++maps;
    const auto node = db.findNode(ndb::kNidNameToIdMap);
    if (!node) return;
    const ltp::PropertyContext pc(*node);
    const auto guids = binaryOrEmpty(pc, tag::kNameidStreamGuid);
    const auto records = binaryOrEmpty(pc, tag::kNameidStreamEntry);
    const auto strings = binaryOrEmpty(pc, tag::kNameidStreamString);

    entries_.reserve(records.size() / kRecordSize);
    for (std::size_t at = 0; at + kRecordSize <= records.size(); at += kRecordSize) {
        const std::uint32_t key = readU32(records, at);
        const std::uint16_t kind = readU16(records, at + 4);
        const std::uint16_t index = readU16(records, at + 6);
        if (index >= 0x8000) damaged("holds a property index past 0x7FFF");
        NamedProperty property;
        property.guid = guidOf(static_cast<std::uint16_t>(kind >> 1), guids);
        if (kind & 1)
            property.name = stringAt(key, strings);
        else
            property.number = key;
        entries_.emplace_back(static_cast<ltp::PropId>(kFirstNamedId + index), std::move(property));
    }
}

std::optional<NamedProperty> NameToIdMap::lookup(ltp::PropId id) const {
    for (const auto& [known, property] : entries_)
        if (known == id) return property;
    return std::nullopt;
}

std::optional<ltp::PropId> NameToIdMap::find(const NamedProperty& property) const {
    for (const auto& [id, known] : entries_)
        if (known == property) return id;
    return std::nullopt;
}

}  // namespace pst::messaging
