// What an item shows of itself, from a message's properties: the subject without its prefix
// marker, the SMTP address first, the dates in their order, and the read and sent flags.

#include "pst/messaging/item_summary.h"

#include <gtest/gtest.h>

#include "pst/error.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {
namespace {

// The properties of a message that holds a subject and nothing else.
PropertyMap withSubject(const std::string& subject) { return {{tag::kSubject, ltp::unicodeValue(subject)}}; }

TEST(ItemSummary, SubjectLosesItsPrefixMarkerAndTheCharacterAfterIt) {
    // What goes after the 0x01 is one whole character, not one byte: 0x04 is one byte in UTF-8,
    // U+00E9 two, and U+1F600 four (two units as stored).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Report", "Report"},
        {"\x01\x04RE: Report", "RE: Report"},
        {"\x01\u00E9Report", "Report"},
        {"\x01\U0001F600Report", "Report"},
        {"\x01", "\x01"},  // a marker with nothing after it stays
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) {
        const auto properties = withSubject(stored);
        EXPECT_EQ(ItemSummary(properties).subject(), shown) << stored;
    }
    EXPECT_EQ(ItemSummary(PropertyMap{}).subject(), "");
}

TEST(ItemSummary, SenderAddressIsTheSmtpAddressWhenThereIsOne) {
    PropertyMap properties = {{tag::kSenderEmailAddress, ltp::unicodeValue("/o=Org/cn=Terry")}};
    EXPECT_EQ(ItemSummary(properties).senderAddress(), "/o=Org/cn=Terry");
    // An SMTP address that is present but empty counts as none, so the other address still shows.
    properties[tag::kSenderSmtpAddress] = ltp::unicodeValue("");
    EXPECT_EQ(ItemSummary(properties).senderAddress(), "/o=Org/cn=Terry");
    properties[tag::kSenderSmtpAddress] = ltp::unicodeValue("terry@example.com");
    EXPECT_EQ(ItemSummary(properties).senderAddress(), "terry@example.com");
}

TEST(ItemSummary, DatesAndSizeAreReadInTheirOrderOrFailAsNotFound) {
    PropertyMap properties;
    // The summary looks into the map it was given rather than at a copy: values added below show
    // through this same object, so the map must outlive it.
    const ItemSummary summary(properties);
    for (const auto& read : {&ItemSummary::primaryDate, &ItemSummary::fallbackDate, &ItemSummary::size}) {
        try {
            (summary.*read)();
            ADD_FAILURE() << "an absent value was read";
        } catch (const Error& error) {
            EXPECT_EQ(error.status(), Status::NotFound);
        }
    }
    // Added from last choice to first, each with its own number, so the result tells which
    // property was read: 3 from creation, then 2 once a submit time outranks it.
    properties[tag::kCreationTime] = ltp::int64Value(ltp::kPtSysTime, 3);
    EXPECT_EQ(summary.fallbackDate(), 3);
    properties[tag::kClientSubmitTime] = ltp::int64Value(ltp::kPtSysTime, 2);
    EXPECT_EQ(summary.fallbackDate(), 2);
    properties[tag::kMessageDeliveryTime] = ltp::int64Value(ltp::kPtSysTime, 1);
    properties[tag::kMessageSize] = ltp::int32Value(4096);
    EXPECT_EQ(summary.primaryDate(), 1);
    EXPECT_EQ(summary.size(), 4096);
}

TEST(ItemSummary, ReadAndSentAreTheReadBitAndTheUnsentBitClear) {
    struct Case {
        std::optional<std::int32_t> flags;
        bool read, sent;
    };
    // Absent flags read like 0: not read, yet sent, because sent means that 0x08 is clear.
    for (const Case& c : {Case{std::nullopt, false, true}, Case{0x01, true, true}, Case{0x08, false, false},
                          Case{0x09, true, false}}) {
        PropertyMap properties;
        if (c.flags) properties[tag::kMessageFlags] = ltp::int32Value(*c.flags);
        EXPECT_EQ(ItemSummary(properties).isRead(), c.read) << c.flags.value_or(-1);
        EXPECT_EQ(ItemSummary(properties).isSent(), c.sent) << c.flags.value_or(-1);
    }
    // Each helper changes its own bit and keeps the other. Sent works in reverse: setting it takes
    // 0x08 away, so 0x09 becomes 0x01, and clearing it turns 0x01 into 0x09.
    EXPECT_EQ(withRead(0x08, true), 0x09);
    EXPECT_EQ(withRead(0x09, false), 0x08);
    EXPECT_EQ(withSent(0x09, true), 0x01);
    EXPECT_EQ(withSent(0x01, false), 0x09);
}

}  // namespace
}  // namespace pst::messaging
