#include "walk/message_reader.h"

#include <cstring>

namespace bench {
namespace {

// A cheap fold of the value's bytes, eight at a time: touches each one, as an export that writes
// them out would, without costing more than the reading it measures.
void tallyValue(const pst::ltp::PropertyValue& value, WalkTally& tally) {
    ++tally.properties;
    const auto& bytes = value.bytes;
    tally.valueBytes += bytes.size();
    std::uint64_t sum = value.type;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        sum += word;
    }
    for (; at < bytes.size(); ++at) sum = sum * 31 + bytes[at];
    tally.checksum ^= sum;
}

void readProperties(const pst::ltp::PropertyContext& pc, WalkTally& tally) {
    for (const pst::ltp::PropId id : pc.propertyIds())
        if (const auto value = pc.get(id)) tallyValue(*value, tally);
}

void readRecipients(const pst::messaging::Message& message, WalkTally& tally) {
    for (const auto& recipient : message.recipients()) {
        ++tally.recipients;
        for (const auto& [id, value] : recipient.properties) tallyValue(value, tally);
    }
}

void readAttachments(const pst::messaging::Message& message, WalkTally& tally) {
    for (const pst::ndb::Nid nid : message.attachmentIds()) {
        const pst::messaging::Attachment attachment = message.attachment(nid);
        ++tally.attachments;
        readProperties(attachment.properties(), tally);
        if (attachment.isEmbeddedMessage()) {
            readWholeMessage(attachment.embeddedMessage(), tally);
        } else {
            tally.attachmentBytes += attachment.data().size();
        }
    }
}

}  // namespace

void readWholeMessage(const pst::messaging::Message& message, WalkTally& tally) {
    readProperties(message.properties(), tally);
    readRecipients(message, tally);
    readAttachments(message, tally);
}

}  // namespace bench
