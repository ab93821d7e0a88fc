#include "pst/ltp/property_context.h"

#include <algorithm>

#include "pst/error.h"
#include "pst/util/little_endian.h"

namespace pst::ltp {

namespace {

using util::hex;

[[noreturn]] void damaged(ndb::Nid nid, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: the properties of node " + hex(nid) + " " + problem);
}

}  // namespace

PropertyContext::PropertyContext(const ndb::Node& node) : heap_(node) {
    if (heap_.clientSignature() != kClientPc) damaged(node.nid(), "are not a property context");
    const BTreeOnHeap tree(heap_, heap_.userRoot());
    if (tree.keySize() != 2 || tree.dataSize() != 6) damaged(node.nid(), "have records of the wrong size");
    tree.forEach([&](std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
        entries_.push_back({util::le16(key.data()), util::le16(data.data()), util::le32(data.data() + 2),
                            {data[2], data[3], data[4], data[5]}});
    });
    // Lookups search by id: keep them sorted even when a damaged tree is not.
    if (!std::is_sorted(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; })) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    }
}

std::vector<PropId> PropertyContext::propertyIds() const {
    std::vector<PropId> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_) ids.push_back(e.id);
    return ids;
}

const PropertyContext::Entry* PropertyContext::find(PropId id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, PropId key) { return e.id < key; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

std::optional<PropType> PropertyContext::typeOf(PropId id) const {
    const Entry* e = find(id);
    if (!e) return std::nullopt;
    return e->type;
}

void PropertyContext::checkValues() const {
    for (const auto& e : entries_) {
        // A subnode's value is sized through its data tree, not read.
        if (inlineSize(e) == 0) checkSize(e, heap_.hnidSize(e.value));
    }
}

// Values of up to four bytes sit in the record itself; larger ones are named by an HNID. A type
// this engine does not know says nothing of its size: its four bytes are an HNID when they name
// a value, else the value itself.
std::size_t PropertyContext::inlineSize(const Entry& entry) const {
    if (!isKnownType(entry.type)) return heap_.isValueReference(entry.value) ? 0 : sizeof entry.inlineBytes;
    const std::size_t size = fixedSize(entry.type);
    return size <= sizeof entry.inlineBytes ? size : 0;
}

std::optional<PropertyValue> PropertyContext::get(PropId id) const {
    const Entry* e = find(id);
    if (!e) return std::nullopt;
    PropertyValue value;
    value.type = e->type;
    if (const std::size_t size = inlineSize(*e)) {
        value.bytes.assign(e->inlineBytes, e->inlineBytes + size);
        return value;
    }
    value.bytes = heap_.readHnid(e->value);
    checkSize(*e, value.bytes.size());
    return value;
}

std::optional<PropertyContext::StoredValue> PropertyContext::stored(PropId id) const {
    const Entry* e = find(id);
    if (!e) return std::nullopt;
    StoredValue value;
    value.type = e->type;
    if (const std::size_t size = inlineSize(*e)) {
        value.bytes = std::span<const std::uint8_t>(e->inlineBytes, size);
    } else if (hnidIsHid(e->value)) {
        value.bytes = heap_.get(e->value);
        checkSize(*e, value.bytes.size());
    } else {
        value.subnode = heap_.subnodeOf(e->value);
        checkSize(*e, value.subnode->size());
    }
    return value;
}

std::optional<std::uint64_t> PropertyContext::sizeOf(PropId id) const {
    const Entry* e = find(id);
    if (!e) return std::nullopt;
    if (const std::size_t size = inlineSize(*e)) return size;
    const std::uint64_t size = heap_.hnidSize(e->value);
    checkSize(*e, size);
    return size;
}

void PropertyContext::checkSize(const Entry& entry, std::uint64_t size) const {
    const std::size_t unit = fixedSize(isMultiValued(entry.type) ? baseType(entry.type) : entry.type);
    const bool fits = unit == 0 || (isMultiValued(entry.type) ? size % unit == 0 : size == unit);
    if (!fits) damaged(heap_.node().nid(), "hold property " + hex(entry.id) + " with a value of the wrong size");
}

}  // namespace pst::ltp
