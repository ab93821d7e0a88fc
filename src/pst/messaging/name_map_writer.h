#pragma once
// The name-to-id map of a store being written: named properties get ids from 0x8000 up as
// messages bring them, and the map is written once at close as the three streams (GUIDs,
// NAMEID records, strings) and the hash buckets readers look names up in.

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "pst/ltp/property_value.h"
#include "pst/messaging/name_to_id_map.h"
#include "pst/ndb/node_content.h"

namespace pst::messaging {

class NameMapWriter {
public:
    // The id of a named property in the new store, assigning the next free one the first time.
    // Some stores list one named property under several ids; `duplicate` (0 for the first id,
    // 1 for the second, ...) keeps each of them apart so that none of their values is lost.
    // Throws pst::Error(TooLarge) when all 0x7FFF ids are taken.
    ltp::PropId idOf(const NamedProperty& property, std::size_t duplicate = 0);
    // The id here of named property `id` of `source`, as idOf() gives it (each id of the source
    // that names one property a second time is a duplicate of it); nullopt when the source's map
    // does not know the id. Remembered per source map, so that each id is looked up once.
    std::optional<ltp::PropId> idFor(const NameToIdMap& source, ltp::PropId id);
    // An entry the map holds whatever messages bring, given before any id is asked for.
    void seed(const NamedProperty& property);
    // Whether every id of `source` names the same property here, so that its messages can keep
    // their ids. While no id has been asked for beyond the seeds, the map first becomes a copy
    // of `source` (when its ids run from 0x8000 without a gap), with the seeds it lacks after
    // its entries. The answer is remembered per map.
    bool alignWith(const NameToIdMap& source);
    std::optional<NamedProperty> lookup(ltp::PropId id) const;
    std::size_t size() const { return entries_.size(); }
    // Counts the entries ever added: what build() gives changes only when this does.
    std::uint64_t changes() const { return changes_; }

    ndb::NodeContent build(bool unicode) const;

private:
    std::uint16_t guidIndex(const Guid& guid, std::vector<Guid>& guids) const;
    ltp::PropId add(const NamedProperty& property, std::size_t duplicate);
    bool adopt(const std::vector<const NamedProperty*>& byId);
    std::size_t duplicatesOf(const NamedProperty& property) const;

    std::vector<NamedProperty> entries_;  // entry i is id 0x8000 + i
    std::map<std::tuple<Guid, std::uint32_t, std::size_t>, ltp::PropId> byNumber_;
    std::map<std::tuple<Guid, std::string, std::size_t>, ltp::PropId> byName_;
    std::vector<NamedProperty> seeds_;
    std::uint64_t changes_ = 0;
    bool onlySeeded_ = false;
    std::map<std::uint64_t, bool> alignedWith_;  // by source map serial
    // By source map serial: for each source id from 0x8000, its id here, kUnknown or kUnnamed.
    static constexpr ltp::PropId kUnknown = 0, kUnnamed = 1;
    std::map<std::uint64_t, std::vector<ltp::PropId>> translated_;
};

}  // namespace pst::messaging
