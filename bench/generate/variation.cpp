#include "generate/variation.h"

#include <algorithm>

#include "pst/ltp/pc_builder.h"

namespace bench {
namespace {

using pst::ltp::int32Value;
using pst::ltp::PropertyValue;
using pst::ltp::unicodeValue;
using pst::messaging::AttachmentContent;
using pst::messaging::MessageContent;
using pst::messaging::PropertyMap;

constexpr pst::ltp::PropId kSubject = 0x0037;
constexpr pst::ltp::PropId kConversationTopic = 0x0070;
constexpr pst::ltp::PropId kNormalizedSubject = 0x0E1D;
constexpr pst::ltp::PropId kSentRepresentingName = 0x0042;
constexpr pst::ltp::PropId kSentRepresentingAddressType = 0x0064;
constexpr pst::ltp::PropId kSentRepresentingAddress = 0x0065;
constexpr pst::ltp::PropId kSenderAddressType = 0x0C1E;
constexpr pst::ltp::PropId kSenderName = 0x0C1A;
constexpr pst::ltp::PropId kSenderAddress = 0x0C1F;
constexpr pst::ltp::PropId kSenderSmtpAddress = 0x5D01;
constexpr pst::ltp::PropId kSentRepresentingSmtpAddress = 0x5D02;
constexpr pst::ltp::PropId kClientSubmitTime = 0x0039;
constexpr pst::ltp::PropId kDeliveryTime = 0x0E06;
constexpr pst::ltp::PropId kMessageFlags = 0x0E07;
constexpr pst::ltp::PropId kMessageSize = 0x0E08;
constexpr pst::ltp::PropId kCreationTime = 0x3007;
constexpr pst::ltp::PropId kLastModificationTime = 0x3008;
constexpr pst::ltp::PropId kAttachSize = 0x0E20;
constexpr pst::ltp::PropId kAttachData = 0x3701;
constexpr pst::ltp::PropId kAttachExtension = 0x3703;
constexpr pst::ltp::PropId kAttachFilename = 0x3704;
constexpr pst::ltp::PropId kAttachMethod = 0x3705;
constexpr pst::ltp::PropId kAttachLongFilename = 0x3707;
constexpr pst::ltp::PropId kRenderingPosition = 0x370B;
constexpr pst::ltp::PropId kAttachMimeTag = 0x370E;
constexpr std::int32_t kHasAttachments = 0x10;
constexpr std::uint64_t kSmallestAddedAttachment = 4096;
constexpr std::int64_t kTicksPerMinute = 600'000'000;

PropertyValue time(std::int64_t filetime) { return pst::ltp::int64Value(pst::ltp::kPtSysTime, filetime); }

std::int32_t int32Of(const PropertyMap& properties, pst::ltp::PropId id) {
    const auto found = properties.find(id);
    return found == properties.end() ? 0 : found->second.asInt32();
}

void setSubject(PropertyMap& properties, const std::string& subject) {
    properties[kSubject] = unicodeValue(subject);
    properties[kNormalizedSubject] = unicodeValue(subject);
    properties[kConversationTopic] = unicodeValue(subject);
}

void setSender(PropertyMap& properties, const Person& sender) {
    properties[kSenderName] = unicodeValue(sender.name);
    properties[kSentRepresentingName] = unicodeValue(sender.name);
    properties[kSenderAddress] = unicodeValue(sender.address);
    properties[kSenderSmtpAddress] = unicodeValue(sender.address);
    properties[kSentRepresentingAddress] = unicodeValue(sender.address);
    properties[kSentRepresentingSmtpAddress] = unicodeValue(sender.address);
    properties[kSenderAddressType] = unicodeValue("SMTP");
    properties[kSentRepresentingAddressType] = unicodeValue("SMTP");
}

// Submitted and created a few minutes before delivery, as a mail that travelled.
void setDates(PropertyMap& properties, std::int64_t delivered) {
    properties[kDeliveryTime] = time(delivered);
    properties[kClientSubmitTime] = time(delivered - 3 * kTicksPerMinute);
    properties[kCreationTime] = time(delivered - 5 * kTicksPerMinute);
    properties[kLastModificationTime] = time(delivered);
}

bool isByValue(const AttachmentContent& attachment) {
    return int32Of(attachment.properties, kAttachMethod) == 1 &&
           attachment.properties.count(kAttachData) != 0;
}

// Bytes that differ from attachment to attachment (xorshift), so no two grown files are alike.
std::vector<std::uint8_t> filler(std::size_t size, std::uint64_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint64_t state = seed | 1;
    for (std::size_t i = 0; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        for (std::size_t k = 0; k < 8 && i + k < size; ++k) bytes[i + k] = static_cast<std::uint8_t>(state >> (8 * k));
    }
    return bytes;
}

void setAttachmentData(AttachmentContent& attachment, std::vector<std::uint8_t> data) {
    attachment.properties[kAttachSize] = int32Value(static_cast<std::int32_t>(data.size()));
    attachment.properties[kAttachData] = {pst::ltp::kPtBinary, std::move(data)};
}

// Keeps the attachment's own bytes in front, as a longer version of the same file.
void resizeAttachment(AttachmentContent& attachment, std::size_t size, std::uint64_t seed) {
    std::vector<std::uint8_t> data = attachment.properties[kAttachData].bytes;
    if (size <= data.size()) {
        data.resize(size);
    } else {
        const auto more = filler(size - data.size(), seed);
        data.insert(data.end(), more.begin(), more.end());
    }
    setAttachmentData(attachment, std::move(data));
}

AttachmentContent newAttachment(std::size_t size, std::uint64_t seed) {
    AttachmentContent attachment;
    const std::string name = "report-" + std::to_string(seed % 100000) + ".pdf";
    attachment.properties[kAttachMethod] = int32Value(1);
    attachment.properties[kAttachLongFilename] = unicodeValue(name);
    attachment.properties[kAttachFilename] = unicodeValue(name);
    attachment.properties[kAttachExtension] = unicodeValue(".pdf");
    attachment.properties[kAttachMimeTag] = unicodeValue("application/pdf");
    attachment.properties[kRenderingPosition] = int32Value(-1);
    setAttachmentData(attachment, filler(size, seed));
    return attachment;
}

void fitAttachments(MessageContent& message, std::uint64_t wanted, std::uint64_t seed) {
    const std::uint64_t current = contentBytes(message);
    auto largest = message.attachments.end();
    for (auto it = message.attachments.begin(); it != message.attachments.end(); ++it)
        if (isByValue(*it) && (largest == message.attachments.end() ||
                               it->properties[kAttachData].bytes.size() > largest->properties[kAttachData].bytes.size()))
            largest = it;
    if (largest != message.attachments.end()) {
        const std::int64_t change = static_cast<std::int64_t>(wanted) - static_cast<std::int64_t>(current);
        const auto size = static_cast<std::int64_t>(largest->properties[kAttachData].bytes.size());
        resizeAttachment(*largest, static_cast<std::size_t>(std::max<std::int64_t>(64, size + change)), seed);
    } else if (wanted > current + kSmallestAddedAttachment) {
        message.attachments.push_back(newAttachment(wanted - current, seed));
        message.properties[kMessageFlags] = int32Value(int32Of(message.properties, kMessageFlags) | kHasAttachments);
    }
}

std::uint64_t propertyBytes(const PropertyMap& properties) {
    std::uint64_t total = 0;
    for (const auto& [id, value] : properties) total += value.bytes.size();
    return total;
}

}  // namespace

std::uint64_t contentBytes(const MessageContent& message) {
    std::uint64_t total = propertyBytes(message.properties);
    for (const auto& recipient : message.recipients) total += propertyBytes(recipient);
    for (const auto& attachment : message.attachments) {
        total += propertyBytes(attachment.properties);
        if (attachment.embedded) total += contentBytes(*attachment.embedded);
    }
    return total;
}

std::uint64_t applyVariation(MessageContent& message, const Variation& variation) {
    setSubject(message.properties, variation.subject);
    setSender(message.properties, variation.sender);
    setDates(message.properties, variation.date);
    if (variation.wantedBytes != 0) fitAttachments(message, variation.wantedBytes, variation.fillSeed);
    const std::uint64_t size = contentBytes(message);
    message.properties[kMessageSize] = int32Value(static_cast<std::int32_t>(std::min<std::uint64_t>(size, INT32_MAX)));
    return size;
}

}  // namespace bench
