/*
 * Hands out ids for named properties in the store being written and lays the resulting map out as
 * a node. An id is 0x8000 plus the property's position in entries_, so the order of adding is the
 * numbering. idFor() translates a source's id and remembers the answer per source. alignWith() can
 * instead take over a source's numbering, but only while nothing except seeds has been asked for;
 * build() writes what has gathered by then.
 */
#include "pst/messaging/name_map_writer.h"

#include <algorithm>

#include "pst/error.h"
#include "pst/ltp/pc_builder.h"
#include "pst/messaging/property_tags.h"
#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"
#include "pst/util/text.h"

namespace pst::messaging {
namespace {

constexpr ltp::PropId kFirstNamedId = 0x8000;
// With this many entries the last id is 0xFFFE.
constexpr std::size_t kMaxNamed = 0x7FFF;
constexpr std::uint32_t kBucketCount = 251;
// Bucket b is property 0x1000 + b, so the 251 buckets end at 0x10FA.
constexpr ltp::PropId kFirstBucket = 0x1000;

}  // namespace

ltp::PropId NameMapWriter::idOf(const NamedProperty& property, std::size_t duplicate) {
    // Even a plain look-up counts as use: the caller may keep the id, so adopt() must not renumber
    // afterwards.
    onlySeeded_ = false;
    if (property.number) {
        if (auto it = byNumber_.find({property.guid, *property.number, duplicate}); it != byNumber_.end())
            return it->second;
    } else if (auto it = byName_.find({property.guid, property.name, duplicate}); it != byName_.end()) {
        return it->second;
    }
    return add(property, duplicate);
}

std::optional<ltp::PropId> NameMapWriter::idFor(const NameToIdMap& source, ltp::PropId id) {
    auto& known = translated_[source.serial()];
    // The id must be 0x8000 or above; a lower one would wrap round to a huge index.
    const std::size_t at = std::size_t{id} - kFirstNamedId;
    if (at >= known.size()) known.resize(at + 1, kUnknown);
    // kUnknown means not asked before; kUnnamed records that the source has no name for the id, so
    // that answer is not looked up again.
    if (known[at] == kUnknown) {
        const auto named = source.lookup(id);
        if (!named) {
            known[at] = kUnnamed;
        } else {
            // How many lower ids of the source's map name the same property.
            std::size_t duplicate = 0;
            for (const auto& [other, property] : source.entries())
                if (other < id && property == *named) ++duplicate;
            known[at] = idOf(*named, duplicate);
        }
    }
    if (known[at] == kUnnamed) return std::nullopt;
    return known[at];
}

ltp::PropId NameMapWriter::add(const NamedProperty& property, std::size_t duplicate) {
    if (entries_.size() >= kMaxNamed)
        throw Error(Status::TooLarge, "The new store has no room for more named properties");
    // Taken before the entry is appended, so the first property gets 0x8000.
    const auto id = static_cast<ltp::PropId>(kFirstNamedId + entries_.size());
    entries_.push_back(property);
    ++changes_;
    if (property.number)
        byNumber_[{property.guid, *property.number, duplicate}] = id;
    else
        byName_[{property.guid, property.name, duplicate}] = id;
    return id;
}

// How many ids already name the property: the duplicate index of the next one.
std::size_t NameMapWriter::duplicatesOf(const NamedProperty& property) const {
    // Expects indices without gaps from 0, which holds in adopt(), where the maps are refilled
    // from empty.
    std::size_t count = 0;
    if (property.number)
        while (byNumber_.count({property.guid, *property.number, count})) ++count;
    else
        while (byName_.count({property.guid, property.name, count})) ++count;
    return count;
}

void NameMapWriter::seed(const NamedProperty& property) {
    seeds_.push_back(property);
    idOf(property);
    // Set last, because idOf() has just cleared it. Seeding has to come before other use: a seed
    // added later would let adopt() renumber ids already given out.
    onlySeeded_ = true;
}

bool NameMapWriter::alignWith(const NameToIdMap& source) {
    // The first answer for a source stands, even if the map grows later.
    if (const auto known = alignedWith_.find(source.serial()); known != alignedWith_.end()) return known->second;
    // The source's properties by id, when its ids run from 0x8000 without a gap.
    const auto& entries = source.entries();
    std::vector<const NamedProperty*> byId(entries.size(), nullptr);
    bool dense = !entries.empty();
    for (const auto& [id, property] : entries) {
        // An id below 0x8000 is sent to an index that fails the next test. Three entries at
        // 0x8000, 0x8001 and 0x8003 fail too, as index 3 is outside the three slots.
        const std::size_t at = id >= kFirstNamedId ? std::size_t{id} - kFirstNamedId : byId.size();
        if (at >= byId.size() || byId[at]) {
            dense = false;
            break;
        }
        byId[at] = &property;
    }
    // adopt() dereferences every slot, and only a dense source is sure to have filled them all.
    const bool aligned = dense && adopt(byId);
    alignedWith_[source.serial()] = aligned;
    return aligned;
}

// Becomes a copy of the source map while nothing but the seeds is in use, then checks that the
// source's ids name the same properties here.
bool NameMapWriter::adopt(const std::vector<const NamedProperty*>& byId) {
    if (onlySeeded_) {
        entries_.clear();
        byNumber_.clear();
        byName_.clear();
        // These translations hold ids of the numbering just dropped.
        translated_.clear();
        // The source's properties go in first so that each lands on its own id; the seeds follow,
        // and those the source already has add nothing.
        for (const auto* property : byId) add(*property, duplicatesOf(*property));
        for (const auto& property : seeds_) idOf(property);
        // Needed when there are no seeds, since idOf() has then not cleared it.
        onlySeeded_ = false;
    }
    if (entries_.size() < byId.size()) return false;
    // The source has to match the beginning of this map; further entries after it do no harm.
    for (std::size_t i = 0; i < byId.size(); ++i)
        if (!(entries_[i] == *byId[i])) return false;
    return true;
}

std::optional<NamedProperty> NameMapWriter::lookup(ltp::PropId id) const {
    // The lower bound is tested first so that the subtraction cannot wrap.
    if (id < kFirstNamedId || std::size_t{id} - kFirstNamedId >= entries_.size()) return std::nullopt;
    return entries_[id - kFirstNamedId];
}

// 1 and 2 name PS_MAPI and PS_PUBLIC_STRINGS; every other set is kept in the GUID stream.
std::uint16_t NameMapWriter::guidIndex(const Guid& guid, std::vector<Guid>& guids) const {
    if (guid == kPsMapi) return 1;
    if (guid == kPsPublicStrings) return 2;
    const auto it = std::find(guids.begin(), guids.end(), guid);
    if (it != guids.end()) return static_cast<std::uint16_t>(3 + (it - guids.begin()));
    guids.push_back(guid);
    // The size already counts the new GUID, so the first one stored gets index 3.
    return static_cast<std::uint16_t>(2 + guids.size());
}

// Each NAMEID record is also listed in the bucket of its hash: the number, or the CRC of the
// name's UTF-16 bytes, XOR the GUID index and kind.
ndb::NodeContent NameMapWriter::build(bool unicode) const {
    std::vector<Guid> guids;
    std::vector<std::uint8_t> records, strings;
    std::vector<std::vector<std::uint8_t>> buckets(kBucketCount);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& property = entries_[i];
        const std::uint16_t guid = guidIndex(property.guid, guids);
        std::uint32_t key = 0, hashKey = 0;
        // The low bit is left for the kind of name: GUID index 3 gives 6 for a number and 7 for a
        // string.
        std::uint16_t kind = static_cast<std::uint16_t>(guid << 1);
        if (property.number) {
            key = hashKey = *property.number;
        } else {
            kind |= 1;
            const auto text = util::utf8ToUtf16le(property.name);
            // The offset of the string's length field, so it is taken before anything is appended.
            // With the padding, "abc" takes 4 + 6 + 2 = 12 bytes and the next name starts at 12.
            key = static_cast<std::uint32_t>(strings.size());
            hashKey = ndb::crc32(text);
            util::appendLe(strings, text.size(), 4);
            strings.insert(strings.end(), text.begin(), text.end());
            while (strings.size() % 4) strings.push_back(0);
        }
        std::vector<std::uint8_t> record;
        util::appendLe(record, key, 4);
        util::appendLe(record, kind, 2);
        // The position in entries_, which is the id less 0x8000.
        util::appendLe(record, i, 2);
        records.insert(records.end(), record.begin(), record.end());
        // Number 0x8233 with GUID index 3 has kind 6 and hash 0x8235, which is 33333; modulo 251
        // that is bucket 201, property 0x10C9. The bucket's record holds this hash where the entry
        // stream holds the key.
        const std::uint32_t hash = hashKey ^ kind;
        auto& bucket = buckets[hash % kBucketCount];
        util::appendLe(bucket, hash, 4);
        util::appendLe(bucket, kind, 2);
        util::appendLe(bucket, i, 2);
    }
    std::vector<std::uint8_t> guidBytes;
    for (const auto& guid : guids) guidBytes.insert(guidBytes.end(), guid.begin(), guid.end());

    ltp::PropertyContextBuilder pc(unicode);
    pc.setInt32(tag::kNameidBucketCount, static_cast<std::int32_t>(kBucketCount));
    pc.setBinary(tag::kNameidStreamGuid, guidBytes);
    pc.setBinary(tag::kNameidStreamEntry, records);
    pc.setBinary(tag::kNameidStreamString, strings);
    // Buckets that received no record are written too, as empty values.
    for (std::uint32_t b = 0; b < kBucketCount; ++b)
        pc.setBinary(static_cast<ltp::PropId>(kFirstBucket + b), buckets[b]);
    return pc.build();
}

}  // namespace pst::messaging
