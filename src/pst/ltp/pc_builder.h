#pragma once
// Builds a property context (PC): a heap whose user root is a BTH of property id -> (type,
// value). Values of up to four bytes sit in the record itself; larger ones go into the heap, and
// those over 3580 bytes into subnodes of the node (as do the largest others when the heap would
// pass eight pages). Memory grows with the values it holds (those set as views excepted) and
// the heap it builds.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "pst/ltp/property_value.h"
#include "pst/ndb/node_content.h"
#include "pst/ndb/node_database.h"

namespace pst::ltp {

class PropertyContextBuilder {
public:
    // `unicode`: the file's format (it sets how much a heap page holds). Subnodes made for large
    // values get NIDs of type LTP from `firstSubnodeIndex` on.
    explicit PropertyContextBuilder(bool unicode, ndb::Nid firstSubnodeIndex = 1);

    // Adds or replaces a property. `value.bytes` is the value as stored: fixed types
    // little-endian at their size, variable types their bytes (strings without a terminator).
    // Throws pst::Error(InvalidArgument) when a fixed value has the wrong size.
    void set(PropId id, PropertyValue value);
    void setInt32(PropId id, std::int32_t value);
    void setBool(PropId id, bool value);
    void setInt64(PropId id, PropType type, std::int64_t value);  // Int64, SysTime, Currency
    void setUnicode(PropId id, std::string_view utf8);              // as PT_UNICODE (UTF-16LE)
    void setBinary(PropId id, std::span<const std::uint8_t> bytes);
    // The same without a copy: `bytes` must stay valid until build() (a copy between stores
    // lays out bytes that lie in the source's heap). Checked as set() checks.
    void setView(PropId id, PropType type, std::span<const std::uint8_t> bytes);
    // A large value (over 3580 bytes) taken as another store keeps it: `data` is the subnode
    // that holds it there, copied block for block when the node is written. Its blocks must fit
    // this file's blocks and be stored without compression.
    void setStoredData(PropId id, PropType type, const ndb::Node& data);
    void remove(PropId id);
    bool has(PropId id) const { return find(id) != nullptr; }

    std::size_t maxBlockData() const;  // of the file the node is for

    // The node: heap pages as its blocks, large values as its subnodes.
    ndb::NodeContent build() const;

    // The heap pages a property context keeps to (see build()).
    static constexpr std::size_t kMaxHeapPages = 8;

private:
    struct Property {
        PropId id = 0;
        PropType type = 0;
        std::vector<std::uint8_t> owned;
        const std::uint8_t* viewed = nullptr;  // set: the bytes lie elsewhere (setView)
        std::size_t viewedSize = 0;
        std::shared_ptr<const ndb::Node> storedData = nullptr;  // set: the value is this node's data
        std::uint64_t size() const { return storedData ? storedData->size() : bytes().size(); }
        std::span<const std::uint8_t> bytes() const {
            return viewed ? std::span<const std::uint8_t>(viewed, viewedSize) : std::span<const std::uint8_t>(owned);
        }
    };
    const Property* find(PropId id) const;
    Property& slot(PropId id, PropType type, std::size_t size);
    // `inSubnodes`: for each property, whether its value goes to a subnode.
    ndb::NodeContent buildWith(const std::vector<bool>& inSubnodes) const;

    bool unicode_;
    ndb::Nid firstSubnodeIndex_;
    std::vector<Property> properties_;  // sorted by id: a flat list, not a node per property
};

// Whether a value of this type lives in a record or row itself rather than behind an HNID.
bool storedInline(PropType type, std::size_t room);

}  // namespace pst::ltp
