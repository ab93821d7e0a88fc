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

void PropertyContextBuilder::set(PropId id, PropertyValue value) {
    const std::size_t size = fixedSize(value.type);
    if (!isMultiValued(value.type) && size != 0 && value.bytes.size() != size) {
        throw Error(Status::InvalidArgument, "Property " + std::to_string(id) + " of type " +
                                                 std::to_string(value.type) + " takes " +
                                                 std::to_string(size) + " bytes, not " +
                                                 std::to_string(value.bytes.size()));
    }
    properties_[id] = std::move(value);
}

void PropertyContextBuilder::setInt32(PropId id, std::int32_t value) { set(id, int32Value(value)); }

void PropertyContextBuilder::setBool(PropId id, bool value) { set(id, boolValue(value)); }

void PropertyContextBuilder::setInt64(PropId id, PropType type, std::int64_t value) {
    set(id, int64Value(type, value));
}

void PropertyContextBuilder::setUnicode(PropId id, std::string_view utf8) { set(id, unicodeValue(utf8)); }

void PropertyContextBuilder::setBinary(PropId id, std::span<const std::uint8_t> bytes) {
    set(id, binaryValue(bytes));
}

ndb::NodeContent PropertyContextBuilder::buildWith(const std::set<PropId>& inSubnodes) const {
    const ndb::WriteFormat format{unicode_};
    HeapBuilder heap(kClientPc, format.maxBlockData());
    ndb::NodeContent node;
    ndb::Nid nextSubnode = firstSubnodeIndex_;
    std::vector<std::uint8_t> records(properties_.size() * kRecordSize, 0);
    std::size_t at = 0;
    for (const auto& [id, value] : properties_) {
        util::putU16(records, at, id);
        util::putU16(records, at + 2, value.type);
        at += kRecordSize;
    }
    // The tree goes first, so that it sits in the heap's first pages whatever the values take;
    // its records get their values once those have HIDs.
    const BuiltBth bth = buildBth(heap, 2, 6, records);
    heap.setUserRoot(bth.header);
    at = 0;
    for (const auto& [id, value] : properties_) {
        std::uint32_t hnid = 0;
        if (storedInline(value.type, 4)) {
            for (std::size_t i = 0; i < value.bytes.size(); ++i) hnid |= std::uint32_t{value.bytes[i]} << (8 * i);
        } else if (inSubnodes.count(id)) {
            const ndb::Nid nid = ndb::makeNid(ndb::NidType::Ltp, nextSubnode++);
            node.subnodes.push_back({nid, {blocksOf(value.bytes, format.maxBlockData()), {}}});
            hnid = nid;
        } else if (!value.bytes.empty()) {
            hnid = heap.allocate(value.bytes);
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
    std::set<PropId> inSubnodes;
    std::vector<std::pair<std::size_t, PropId>> inHeap;  // (size, id)
    for (const auto& [id, value] : properties_) {
        if (storedInline(value.type, 4) || value.bytes.empty()) continue;
        if (value.bytes.size() > ndb::kHeapMaxAllocation) {
            inSubnodes.insert(id);
        } else {
            inHeap.emplace_back(value.bytes.size(), id);
        }
    }
    ndb::NodeContent node = buildWith(inSubnodes);
    if (node.blocks.size() <= kMaxHeapPages || inHeap.empty()) return node;

    // The fewest largest values whose move brings the heap within bounds, by bisection.
    std::sort(inHeap.rbegin(), inHeap.rend());
    auto withLargest = [&](std::size_t count) {
        std::set<PropId> moved = inSubnodes;
        for (std::size_t i = 0; i < count; ++i) moved.insert(inHeap[i].second);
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
