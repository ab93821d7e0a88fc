/*
 * Derives an item's displayed fields from one of two property sources, a property context or a
 * map. Each getter goes through get(), then text() or integer(), which pass a missing property on
 * as nullopt. What a missing property means is decided one level up: text getters answer an empty
 * string and flags() answers 0, while the dates and size() throw NotFound.
 */
#include "pst/messaging/item_summary.h"

#include <array>
#include <bitset>

#include "pst/error.h"
#include "pst/messaging/property_tags.h"
#include "pst/util/text.h"

namespace pst::messaging {
namespace {

// reads() answers true for exactly these tags; the body tags and the Internet message id are not
// among them.
constexpr std::array kSummaryTags = {tag::kSubject,           tag::kMessageClass,     tag::kSenderName,
                                     tag::kSenderSmtpAddress, tag::kSenderEmailAddress,
                                     tag::kMessageDeliveryTime, tag::kClientSubmitTime, tag::kCreationTime,
                                     tag::kMessageSize,       tag::kMessageFlags};

// Leaves the other bits as they were: 0x09 with bit 0x08 off gives 0x01.
std::int32_t withBit(std::int32_t flags, std::int32_t bit, bool on) { return on ? flags | bit : flags & ~bit; }

}  // namespace

std::optional<ltp::PropertyValue> ItemSummary::get(ltp::PropId id) const {
    // Each constructor sets exactly one of the two pointers, so map_ can be dereferenced without a
    // test once pc_ is null.
    if (pc_) return pc_->get(id);
    const auto found = map_->find(id);
    if (found == map_->end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> ItemSummary::text(ltp::PropId id) const {
    const auto value = get(id);
    if (!value) return std::nullopt;
    return value->asString();
}

std::optional<std::int64_t> ItemSummary::integer(ltp::PropId id) const {
    const auto value = get(id);
    if (!value) return std::nullopt;
    return value->asInt64();
}

// The prefix's length is one character, whatever its code, and goes with the marker.
std::string ItemSummary::subject() const {
    auto subject = text(tag::kSubject).value_or(std::string());
    // A marker with nothing after it is left in place, as there is no length character to remove.
    if (subject.size() >= 2 && subject[0] == '\x01') {
        std::size_t end = 1;
        // Moves end past one UTF-8 character. A length of 5 takes one byte, so two bytes are
        // erased; a length of 200 takes two, so three are.
        util::decodeUtf8(subject, end);
        subject.erase(0, end);
    }
    return subject;
}

std::string ItemSummary::messageClass() const { return text(tag::kMessageClass).value_or(std::string()); }

std::string ItemSummary::senderName() const { return text(tag::kSenderName).value_or(std::string()); }

std::string ItemSummary::senderAddress() const {
    auto smtp = text(tag::kSenderSmtpAddress);
    // An empty SMTP address counts as missing.
    if (smtp && !smtp->empty()) return std::move(*smtp);
    return text(tag::kSenderEmailAddress).value_or(std::string());
}

std::int64_t ItemSummary::primaryDate() const {
    if (auto delivered = integer(tag::kMessageDeliveryTime)) return *delivered;
    throw Error(Status::NotFound, "The item has no delivery time.");
}

std::int64_t ItemSummary::fallbackDate() const {
    if (auto submitted = integer(tag::kClientSubmitTime)) return *submitted;
    if (auto created = integer(tag::kCreationTime)) return *created;
    throw Error(Status::NotFound, "The item has neither a submit nor a creation time.");
}

std::int64_t ItemSummary::size() const {
    if (auto size = storedSize()) return *size;
    throw Error(Status::NotFound, "The item has no size.");
}

std::optional<std::int64_t> ItemSummary::storedSize() const { return integer(tag::kMessageSize); }

std::string ItemSummary::internetMessageId() const {
    return text(tag::kInternetMessageId).value_or(std::string());
}

std::string ItemSummary::body() const {
    // A plain body that is present but empty still ends the search.
    if (auto plain = text(tag::kBody)) return std::move(*plain);
    for (const auto id : {tag::kHtml, tag::kRtfCompressed})
        if (const auto stored = get(id)) return std::string(stored->bytes.begin(), stored->bytes.end());
    return {};
}

std::int32_t ItemSummary::flags() const { return static_cast<std::int32_t>(integer(tag::kMessageFlags).value_or(0)); }

// Asked for every property of every item copied: a look-up, not a search of the tags.
bool ItemSummary::reads(ltp::PropId id) {
    // Built once, on the first call, with one bit for each id up to 0xFFFF.
    static const std::bitset<0x10000> summary = [] {
        std::bitset<0x10000> ids;
        for (const auto tag : kSummaryTags) ids.set(tag);
        return ids;
    }();
    return summary.test(id);
}

std::int32_t withRead(std::int32_t flags, bool read) { return withBit(flags, kMessageFlagRead, read); }

// The stored bit means unsent, hence the negation: flags 0x09 marked as sent become 0x01.
std::int32_t withSent(std::int32_t flags, bool sent) { return withBit(flags, kMessageFlagUnsent, !sent); }

}  // namespace pst::messaging
