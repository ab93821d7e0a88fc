#include "pst/ltp/pc_builder.h"

#include <algorithm>
#include <string>

#include "pst/error.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/heap_builder.h"
#include "pst/util/little_endian.h"
#include "pst/ndb/write_format.h"

namespace pst::ltp {

namespace {

constexpr std::size_t kRecordSize = 8;  // wPropId key, then wPropType and dwValueHnid

// Cuts a large value into the blocks of a subnode.
std::vector<std::vector<std::uint8_t>> blocksOf(std::span<const std::uint8_t> bytes, std::size_t step) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        const auto part = bytes.subspan(at, std::min(step, bytes.size() - at));
        blocks.emplace_back(part.begin(), part.end());
    }
    return blocks;
}

}  // namespace

bool storedInline(PropType type, std::size_t room) {
    const std::size_t size = fixedSize(type);
    return !isMultiValued(type) && size != 0 && size <= room;
}

PropertyContextBuilder::PropertyContextBuilder(bool unicode, ndb::Nid firstSubnodeIndex)
    : unicode_(unicode), firstSubnodeIndex_(firstSubnodeIndex) {}

// The property's place in the sorted list, made when new: values mostly come in id order, so the
// end is looked at first.
PropertyContextBuilder::Property& PropertyContextBuilder::slot(PropId id, PropType type, std::size_t size) {
    const std::size_t fixed = fixedSize(type);
    if (!isMultiValued(type) && fixed != 0 && size != fixed) {
        throw Error(Status::InvalidArgument, "Property " + std::to_string(id) + " of type " +
                                                 std::to_string(type) + " takes " + std::to_string(fixed) +
                                                 " bytes, not " + std::to_string(size));
    }
    auto at = properties_.end();
    if (!properties_.empty() && properties_.back().id >= id)
        at = std::lower_bound(properties_.begin(), properties_.end(), id,
                              [](const Property& p, PropId key) { return p.id < key; });
    if (at == properties_.end() || at->id != id) at = properties_.insert(at, Property{id, type, {}, nullptr, 0});
    at->type = type;
    return *at;
}

const PropertyContextBuilder::Property* PropertyContextBuilder::find(PropId id) const {
    const auto at = std::lower_bound(properties_.begin(), properties_.end(), id,
                                     [](const Property& p, PropId key) { return p.id < key; });
    return at != properties_.end() && at->id == id ? &*at : nullptr;
}

void PropertyContextBuilder::set(PropId id, PropertyValue value) {
    Property& property = slot(id, value.type, value.bytes.size());
    property.owned = std::move(value.bytes);
    property.viewed = nullptr;
    property.viewedSize = 0;
    property.storedData.reset();
}

void PropertyContextBuilder::setView(PropId id, PropType type, std::span<const std::uint8_t> bytes) {
    Property& property = slot(id, type, bytes.size());
    property.owned = {};
    // An empty view still marks the value as a view: its bytes are none either way.
    static constexpr std::uint8_t kNone = 0;
    property.viewed = bytes.empty() ? &kNone : bytes.data();
    property.viewedSize = bytes.size();
    property.storedData.reset();
}

void PropertyContextBuilder::setStoredData(PropId id, PropType type, const ndb::Node& data) {
    if (data.size() <= ndb::kHeapMaxAllocation || fixedSize(type) != 0) {
        throw Error(Status::InvalidArgument, "Property " + std::to_string(id) +
                                                 " is no large value of a variable size");
    }
    Property& property = slot(id, type, data.size());
    property.owned = {};
    property.viewed = nullptr;
    property.viewedSize = 0;
    property.storedData = std::make_shared<const ndb::Node>(data);
}

void PropertyContextBuilder::remove(PropId id) {
    if (const Property* property = find(id)) properties_.erase(properties_.begin() + (property - properties_.data()));
}

std::size_t PropertyContextBuilder::maxBlockData() const { return ndb::WriteFormat{unicode_}.maxBlockData(); }

void PropertyContextBuilder::setInt32(PropId id, std::int32_t value) { set(id, int32Value(value)); }

void PropertyContextBuilder::setBool(PropId id, bool value) { set(id, boolValue(value)); }

void PropertyContextBuilder::setInt64(PropId id, PropType type, std::int64_t value) {
    set(id, int64Value(type, value));
}

void PropertyContextBuilder::setUnicode(PropId id, std::string_view utf8) { set(id, unicodeValue(utf8)); }

void PropertyContextBuilder::setBinary(PropId id, std::span<const std::uint8_t> bytes) {
    set(id, binaryValue(bytes));
}

ndb::NodeContent PropertyContextBuilder::buildWith(const std::vector<bool>& inSubnodes) const {
    const ndb::WriteFormat format{unicode_};
    HeapBuilder heap(kClientPc, format.maxBlockData());
    ndb::NodeContent node;
    ndb::Nid nextSubnode = firstSubnodeIndex_;
    std::vector<std::uint8_t> records(properties_.size() * kRecordSize, 0);
    std::size_t at = 0;
    for (const auto& property : properties_) {
        util::putU16(records, at, property.id);
        util::putU16(records, at + 2, property.type);
        at += kRecordSize;
    }
    // The tree goes first, its header in the heap's first allocation and its records right
    // after, so that it sits in the heap's first pages whatever the values take; its records get
    // their values once those have HIDs.
    const Hid header = reserveBthHeader(heap);
    const BuiltBth bth = buildBth(heap, header, 2, 6, records);
    heap.setUserRoot(header);
    at = 0;
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const auto bytes = properties_[i].bytes();
        std::uint32_t hnid = 0;
        if (storedInline(properties_[i].type, 4)) {
            for (std::size_t b = 0; b < bytes.size(); ++b) hnid |= std::uint32_t{bytes[b]} << (8 * b);
        } else if (inSubnodes[i]) {
            const ndb::Nid nid = ndb::makeNid(ndb::NidType::Ltp, nextSubnode++);
            if (properties_[i].storedData) {
                node.subnodes.push_back({nid, {}, properties_[i].storedData});
            } else {
                node.subnodes.push_back({nid, {blocksOf(bytes, format.maxBlockData()), {}}, nullptr});
            }
            hnid = nid;
        } else if (!bytes.empty()) {
            hnid = heap.allocate(bytes);
        }
        util::putU32(records, at + 4, hnid);
        at += kRecordSize;
    }
    rewriteBthRecords(heap, bth, records, kRecordSize);
    node.blocks = std::move(heap).build();
    return node;
}

// Values over 3580 bytes always go to subnodes. Past eight heap pages, the largest of the others
// follow them (an HNID may name a subnode whatever the value's size): libpff, one of the readers
// every written file must satisfy, misreads property contexts whose heap has more pages than that.
ndb::NodeContent PropertyContextBuilder::build() const {
    std::vector<bool> inSubnodes(properties_.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> inHeap;  // (size, index)
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const auto size = properties_[i].size();
        if (storedInline(properties_[i].type, 4) || size == 0) continue;
        if (size > ndb::kHeapMaxAllocation) {
            inSubnodes[i] = true;
        } else {
            inHeap.emplace_back(size, i);
        }
    }
    ndb::NodeContent node = buildWith(inSubnodes);
    if (node.blocks.size() <= kMaxHeapPages || inHeap.empty()) return node;

    // The fewest largest values whose move brings the heap within bounds, by bisection. Ties in
    // size go to the higher id first, as they always have.
    std::sort(inHeap.begin(), inHeap.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return properties_[a.second].id > properties_[b.second].id;
    });
    auto withLargest = [&](std::size_t count) {
        std::vector<bool> moved = inSubnodes;
        for (std::size_t i = 0; i < count; ++i) moved[inHeap[i].second] = true;
        return moved;
    };
    std::size_t low = 0, high = inHeap.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (buildWith(withLargest(mid)).blocks.size() <= kMaxHeapPages) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return buildWith(withLargest(low));
}

}  // namespace pst::ltp
