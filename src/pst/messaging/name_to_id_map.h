#pragma once
// The name-to-id map (NID 0x61): which named property (a property set GUID with a number or a
// name) each property id from 0x8000 up stands for in this store.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pst/ltp/property_value.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

using Guid = std::array<std::uint8_t, 16>;  // as stored: Data1..3 little-endian, then Data4

// PS_MAPI and PS_PUBLIC_STRINGS, which NAMEID records name by number instead of by GUID index.
extern const Guid kPsMapi;
extern const Guid kPsPublicStrings;

struct NamedProperty {
    Guid guid{};
    std::optional<std::uint32_t> number;  // MNID_ID
    std::string name;                     // MNID_STRING (UTF-8), when number is empty

    bool operator==(const NamedProperty&) const = default;
};

class NameToIdMap {
public:
    // Reads the map of a store; a store without one has no named properties.
    explicit NameToIdMap(const ndb::NodeDatabase& db);

    std::optional<NamedProperty> lookup(ltp::PropId id) const;
    std::optional<ltp::PropId> find(const NamedProperty& property) const;
    const std::vector<std::pair<ltp::PropId, NamedProperty>>& entries() const { return entries_; }
    // Distinct for every map read, so that a writer can remember what it learned of one.
    std::uint64_t serial() const { return serial_; }

private:
    std::uint64_t serial_;
    std::vector<std::pair<ltp::PropId, NamedProperty>> entries_;  // in the map's own order
};

}  // namespace pst::messaging
