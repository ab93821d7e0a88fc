/*
 * Builds a store in which every text handed to the writer ends in a NUL that is part of the stored
 * value. The store and folder texts reach the writer as plain strings with the NUL appended, while
 * the message's texts are encoded here by TerminatedBytes and set as raw property bytes.
 */
#include "support/terminated_strings.h"

#include "pst/messaging/property_tags.h"
#include "pst/messaging/store_writer.h"
#include "pst/util/text.h"

namespace test_support {

namespace tag = pst::messaging::tag;

std::vector<std::uint8_t> TerminatedBytes(const std::string& text, bool unicode) {
    // Adding a char, not a literal, keeps the NUL within the length: "Hello" gives 6 bytes in
    // 8-bit form, 12 in UTF-16LE.
    const std::string terminated = text + '\0';
    if (unicode) return pst::util::utf8ToUtf16le(terminated);
    return {terminated.begin(), terminated.end()};  // the texts are ASCII
}

void WriteStoreWithTerminatedStrings(const std::filesystem::path& path, bool unicode) {
    using T = TerminatedStrings;
    const auto nul = [](const char* text) { return std::string(text) + '\0'; };
    pst::messaging::StoreWriter writer(path, {unicode, pst::ndb::CryptMethod::Permute, nul(T::kStoreName), std::nullopt, 0});
    const auto folder = writer.addFolder(pst::messaging::StoreWriter::kTopFolder, nul(T::kFolder), nul("IPF.Note"));

    // The declared type must follow the same flag as the encoding in TerminatedBytes.
    const pst::ltp::PropType stringType = unicode ? pst::ltp::kPtUnicode : pst::ltp::kPtString8;
    pst::messaging::MessageContent message;
    const auto text = [&](pst::ltp::PropId id, const char* value) {
        message.properties[id] = {stringType, TerminatedBytes(value, unicode)};
    };
    text(tag::kSubject, T::kSubject);
    text(tag::kMessageClass, T::kMessageClass);
    text(tag::kSenderName, T::kSenderName);
    text(tag::kSenderEmailAddress, T::kSenderAddress);
    message.properties[tag::kMessageDeliveryTime] = pst::ltp::int64Value(pst::ltp::kPtSysTime, 133000000000000000);
    message.properties[tag::kMessageFlags] = pst::ltp::int32Value(1);
    writer.addMessage(folder, message);
    writer.close();
}

}  // namespace test_support
