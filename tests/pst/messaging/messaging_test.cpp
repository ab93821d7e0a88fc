// The messaging layer on the samples: attachments with their data, embedded messages with their
// own recipients, the name-to-id map and the password check value. Expected values are those
// libpff's pffexport and pypff show for the same files.

#include "pst/error.h"
#include "pst/ltp/property_value.h"
#include "pst/messaging/entry_id.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/password_check.h"
#include "pst/messaging/property_tags.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace pst::messaging;
namespace ndb = pst::ndb;

// Ids of the properties looked up in a recipient's row.
constexpr pst::ltp::PropId kDisplayName = 0x3001;
constexpr pst::ltp::PropId kEmailAddress = 0x3003;
constexpr pst::ltp::PropId kRecipientType = 0x0C15;

MessageStore OpenSample(const std::string& name) {
    return MessageStore::open(test_support::SamplePath(name));
}

// Looks only at the direct children of the top folder and returns the first match. A missing name
// throws, so the test fails with that name in the message instead of going on with a wrong folder.
Folder TopLevelFolder(const MessageStore& store, const std::string& name) {
    for (auto nid : store.ipmSubtree().subfolderIds())
        if (store.folder(nid).displayName() == name) return store.folder(nid);
    throw pst::Error(pst::Status::NotFound, "no folder " + name);
}

// The first match in the folder's own order wins, so a subject used with this helper should be
// unique in its folder.
Message MessageWithSubject(const MessageStore& store, const Folder& folder, const std::string& subject) {
    for (auto nid : folder.messageIds())
        if (auto message = store.message(nid); message.subject() == subject) return message;
    throw pst::Error(pst::Status::NotFound, "no message " + subject);
}

// The size is asserted because the first element is read right after it. A failed ASSERT leaves
// only this helper, which must return void for that; the calling test carries on.
void ExpectTerryAsTheOneRecipient(const Message& message) {
    const auto recipients = message.recipients();
    ASSERT_EQ(recipients.size(), 1u);
    EXPECT_EQ(recipients[0].get(kDisplayName)->asString(), "Terry Mahaffey");
    EXPECT_EQ(recipients[0].get(kEmailAddress)->asString(),
              "/O=MICROSOFT/OU=Northamerica/cn=Recipients/cn=terrymah1");
    EXPECT_EQ(recipients[0].get(kRecipientType)->asInt32(), 1);  // To
}

TEST(Message, AnEmbeddedMessageIsAMessageWithItsOwnPropertiesAndRecipients) {
    const auto store = OpenSample("pstsdk-submessage.pst");
    const auto folder = TopLevelFolder(store, "submessage");
    ASSERT_EQ(folder.messageIds().size(), 1u);
    const auto outer = store.message(folder.messageIds()[0]);
    EXPECT_EQ(outer.subject(), "This is a message which has an embedded message attached");
    ExpectTerryAsTheOneRecipient(outer);

    // An embedded message has no bytes of its own to give: data() is empty and the content is
    // reached through embeddedMessage().
    const auto attachments = outer.attachmentIds();
    ASSERT_EQ(attachments.size(), 1u);
    const auto attachment = outer.attachment(attachments[0]);
    EXPECT_TRUE(attachment.isEmbeddedMessage());
    EXPECT_TRUE(attachment.data().empty());

    const auto inner = attachment.embeddedMessage();
    EXPECT_EQ(inner.subject(), "This is an embedded message");
    EXPECT_EQ(inner.text(tag::kSenderName), "Terry Mahaffey");
    EXPECT_EQ(inner.integer(tag::kMessageSize), 7816);
    EXPECT_EQ(inner.integer(tag::kMessageFlags), 1);
    // The inner message has the same single recipient as the outer one, so the subject, size and
    // flags above are what tell the two apart.
    ExpectTerryAsTheOneRecipient(inner);
    EXPECT_TRUE(inner.attachmentIds().empty());
}

TEST(Message, AttachmentsByValueCarryTheirBytes) {
    const auto store = OpenSample("aspose-source.pst");
    const auto message = MessageWithSubject(store, TopLevelFolder(store, "Inbox"), "Multiple attachments");
    std::vector<std::size_t> sizes;
    for (auto nid : message.attachmentIds()) {
        const auto attachment = message.attachment(nid);
        EXPECT_EQ(attachment.method(), kAttachByValue);
        // Asking a by-value attachment for a message throws; it does not return an empty message.
        EXPECT_THROW(attachment.embeddedMessage(), pst::Error);
        sizes.push_back(attachment.data().size());
    }
    // Sorted so that the check rests on the sizes alone and not on the order in which the
    // attachments are listed.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{29, 28521, 71189}));
    // An id that is not among the message's attachments throws too.
    EXPECT_THROW(message.attachment(0x12345), pst::Error);
}

TEST(NameToIdMap, MapsNamedPropertiesBothWays) {
    const auto store = OpenSample("aspose-source.pst");
    const auto map = store.nameToIdMap();
    EXPECT_EQ(map.entries().size(), 451u);

    // The GUID is in stored byte order, its first fields little-endian: 02 20 06 00 is 0x00062002.
    const Guid appointment = {0x02, 0x20, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    // A named property is known by its set and either a number, with the name left empty, or a
    // name, with no number.
    const NamedProperty startWhole{appointment, 0x820D, {}};
    ASSERT_EQ(map.find(startWhole), 0x8004);
    const NamedProperty keywords{kPsPublicStrings, std::nullopt, "Keywords"};
    EXPECT_EQ(map.find(keywords), 0x800F);
    EXPECT_EQ(map.lookup(0x800F), keywords);
    // Named properties have ids from 0x8000 up, so the id just below has no entry and gives an
    // empty result, not an error.
    EXPECT_FALSE(map.lookup(0x7FFF));
    // A real map may give one named property several ids; find names one of them.
    for (const auto& [id, property] : map.entries()) {
        // The way back compares properties, not ids: where two ids share one property, find may
        // return the other id, but looking that one up must still give an equal property.
        EXPECT_EQ(map.lookup(id), property);
        EXPECT_EQ(map.lookup(map.find(property).value()), property);
    }

    // The calendar item keeps its start under the mapped id, as a time.
    const auto calendar = TopLevelFolder(store, "Calendar");
    const auto item = store.message(calendar.messageIds().at(0));
    EXPECT_EQ(item.properties().typeOf(0x8004), pst::ltp::kPtSysTime);
}

TEST(MessageStore, ThePasswordCheckValueIsTheCrcOfThePassword) {
    EXPECT_EQ(passwordCheckValue(""), 0u);
    EXPECT_EQ(passwordCheckValue("Password1"), 0x11A89DA7u);
    // The stored value equals the one computed from the text above, which ties the calculation to
    // a real file.
    EXPECT_EQ(OpenSample("aspose-passwordprotectedPST.pst").passwordCheck(), 0x11A89DA7u);
    EXPECT_EQ(OpenSample("javalibpst-passworded.pst").passwordCheck(), 0xE61EB50Fu);
    // The two passwords differ only in the case of the last letter, so the check is
    // case-sensitive, in both the ANSI and the Unicode layout.
    for (const char* sample : {"pstsdk-test_ansi.pst", "pstsdk-test_unicode.pst"}) {
        const auto store = OpenSample(sample);
        EXPECT_TRUE(store.acceptsPassword("test")) << sample;
        EXPECT_FALSE(store.acceptsPassword("tesT")) << sample;
    }
    const auto open = OpenSample("aspose-source.pst");
    // Without a password there is nothing to compare, so whatever is typed is accepted.
    EXPECT_FALSE(open.isProtected());
    EXPECT_TRUE(open.acceptsPassword("whatever"));
}

TEST(EntryId, NamesTheNidInItsLastFourBytesAndRefusesShortOnes) {
    // The first 20 bytes are filler, which shows that they have no effect on the result. The last
    // four are little-endian: 22 80 00 00 gives 0x8022.
    std::vector<std::uint8_t> entryId(24, 0xAB);
    entryId[20] = 0x22;
    entryId[21] = 0x80;
    entryId[22] = 0;
    entryId[23] = 0;
    EXPECT_EQ(nidOfEntryId(entryId), 0x8022u);
    // One byte less than 24 is already too short and is reported as damage, not read past the end.
    entryId.resize(23);
    try {
        nidOfEntryId(entryId);
        FAIL() << "a short entry id was read";
    } catch (const pst::Error& error) {
        EXPECT_EQ(error.status(), pst::Status::Corrupt);
    }
}

TEST(Folder, SubfoldersComeInHierarchyTableOrderAndMessagesInContentsTableOrder) {
    const auto store = OpenSample("aspose-source.pst");
    std::vector<std::string> names;
    for (auto nid : store.ipmSubtree().subfolderIds()) {
        const auto folder = store.folder(nid);
        EXPECT_EQ(folder.parentNid(), store.ipmSubtreeNid());
        names.push_back(folder.displayName());
    }
    // Compared without sorting, since the order itself is under test.
    EXPECT_EQ(names, (std::vector<std::string>{"Deleted Items", "Inbox", "Outbox", "Sent Items",
                                               "Calendar", "Contacts", "Journal", "Notes", "Tasks",
                                               "Drafts", "RSS Feeds", "Junk E-mail"}));
    const auto inbox = TopLevelFolder(store, "Inbox");
    // The folder's own count and the number of ids listed must agree.
    EXPECT_EQ(inbox.contentCount(), 8);
    EXPECT_EQ(inbox.messageIds().size(), 8u);
    EXPECT_EQ(TopLevelFolder(store, "Calendar").containerClass(), "IPF.Appointment");
    // A folder without a container class gives no value, which stays distinct from an empty
    // string.
    EXPECT_FALSE(TopLevelFolder(store, "Deleted Items").containerClass().has_value());
}

}  // namespace
