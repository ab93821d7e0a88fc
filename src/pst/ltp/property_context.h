#pragma once
// The property context (PC): a BTree-on-heap of property id -> (type, value) over a node. Messages,
// folders, attachments and the message store keep their properties in one.

#include <optional>
#include <span>
#include <vector>

#include "pst/ltp/bth.h"
#include "pst/ltp/heap_on_node.h"
#include "pst/ltp/property_value.h"
#include "pst/ndb/node_database.h"

namespace pst::ltp {

class PropertyContext {
public:
    explicit PropertyContext(const ndb::Node& node);  // throws pst::Error(Corrupt) with what/where

    std::vector<PropId> propertyIds() const;            // in BTH order
    std::optional<PropertyValue> get(PropId id) const;  // large values read from the HN or subnodes
    std::optional<PropType> typeOf(PropId id) const;

    // A value where it is stored, for a copy that should not hold it twice: the bytes of an
    // inline value or of a heap allocation (valid while this context lives), or the subnode
    // that holds a large one. Checked as get() checks it.
    struct StoredValue {
        PropType type = 0;
        std::span<const std::uint8_t> bytes;  // empty for a value in a subnode
        std::optional<ndb::Node> subnode;
    };
    std::optional<StoredValue> stored(PropId id) const;
    // The value's size in bytes, checked against its type as get() checks it, without reading
    // a value kept in a subnode: for a check that reads every block once on its own.
    std::optional<std::uint64_t> sizeOf(PropId id) const;
    // Throws pst::Error(Corrupt) at the first property whose value lies outside the heap or in a
    // subnode that is missing. Subnode data is not read. A type this engine does not know is no
    // damage: its value is read as it is stored (see inlineSize), and copied so.
    void checkValues() const;

private:
    struct Entry {
        PropId id;
        PropType type;
        std::uint32_t value;  // the value itself (up to 4 bytes) or an HNID
        std::uint8_t inlineBytes[4];  // the same, as the value's little-endian bytes
    };
    const Entry* find(PropId id) const;
    std::size_t inlineSize(const Entry& entry) const;  // 0: the value is named by an HNID
    void checkSize(const Entry& entry, std::uint64_t size) const;

    HeapOnNode heap_;
    std::vector<Entry> entries_;  // sorted by id, as the BTH keeps them
};

}  // namespace pst::ltp
