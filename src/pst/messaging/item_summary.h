#pragma once
// What an item shows of itself: its subject, class, sender, dates, size and read and sent flags,
// read from its properties wherever they are held (its property context in a file, or the
// properties of a message on its way into a new store). One rule for each, so that an item shows
// the same before and after it is copied. A summary refers to the properties it reads; it keeps
// nothing and grows with nothing. Readers throw pst::Error as the property values do, and
// pst::Error(NotFound) for a date or size the item lacks.

#include <cstdint>
#include <optional>
#include <string>

#include "pst/ltp/property_context.h"
#include "pst/messaging/message_content.h"

namespace pst::messaging {

// PidTagMessageFlags bits.
inline constexpr std::int32_t kMessageFlagRead = 0x01;
inline constexpr std::int32_t kMessageFlagUnsent = 0x08;

class ItemSummary {
public:
    explicit ItemSummary(const ltp::PropertyContext& properties) : pc_(&properties) {}
    explicit ItemSummary(const PropertyMap& properties) : map_(&properties) {}

    // PidTagSubject without its prefix marker (U+0001 and one character giving the prefix's length).
    std::string subject() const;
    std::string messageClass() const;
    std::string senderName() const;
    // The SMTP address when the item has one: an Exchange sender's PidTagSenderEmailAddress is
    // an X.500 name that no split by address could use.
    std::string senderAddress() const;
    std::int64_t primaryDate() const;   // delivery time
    std::int64_t fallbackDate() const;  // submit time, else creation time
    std::int64_t size() const;
    std::optional<std::int64_t> storedSize() const;  // PidTagMessageSize, when the item has it
    std::string internetMessageId() const;  // empty when the item has none
    // The plain text body, else the HTML body's bytes, else the compressed RTF's; empty when the
    // item has none. Read only on request: a body may be large.
    std::string body() const;
    std::int32_t flags() const;  // 0 when the item has none
    bool isRead() const { return (flags() & kMessageFlagRead) != 0; }
    bool isSent() const { return (flags() & kMessageFlagUnsent) == 0; }

    // Whether the summary reads this property.
    static bool reads(ltp::PropId id);

private:
    std::optional<ltp::PropertyValue> get(ltp::PropId id) const;
    std::optional<std::string> text(ltp::PropId id) const;
    std::optional<std::int64_t> integer(ltp::PropId id) const;

    const ltp::PropertyContext* pc_ = nullptr;
    const PropertyMap* map_ = nullptr;
};

// Message flags with the read or the sent state set as given.
std::int32_t withRead(std::int32_t flags, bool read);
std::int32_t withSent(std::int32_t flags, bool sent);

}  // namespace pst::messaging
