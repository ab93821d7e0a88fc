// Properties of types the format does not define, as some other writers store them: an item that
// carries them reads, copies (in the same format and into the other) with each such property
// present and its stored bytes unchanged, and the check calls them a warning, not damage.

#include <gtest/gtest.h>

#include <cstdlib>

#include "pst/check/file_check.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/messaging/item_copy.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/store_writer.h"
#include "pst/messaging/stored_message_check.h"
#include "support/hand_written_stores.h"
#include "support/scratch_folder.h"
#include "support/unknown_types.h"

namespace {

using pst::messaging::MessageStore;
using test_support::RetypedProperty;
using test_support::UnknownTypesCopy;

constexpr pst::ndb::Nid kRecipientTable = 0x692;

// The property as the message at `nid` holds it.
std::optional<pst::ltp::PropertyValue> read(const MessageStore& store, pst::ndb::Nid nid, const RetypedProperty& p) {
    const auto message = store.message(nid);
    if (!p.recipient) return message.properties().get(p.id);
    return pst::ltp::TableContext(*message.node().subnode(kRecipientTable)).cell(0, p.id);
}

void expectRetyped(const MessageStore& store, pst::ndb::Nid nid, const RetypedProperty& p) {
    const auto value = read(store, nid, p);
    ASSERT_TRUE(value) << std::hex << p.id;
    EXPECT_EQ(value->type, p.type) << std::hex << p.id;
    EXPECT_EQ(value->bytes, p.bytes) << std::hex << p.id;
}

std::string lines(const pst::check::CheckReport& report) {
    std::string out;
    for (const auto& problem : report.problems) out += problem.text + "\n";
    return out;
}

// Sound, with one warning per property and column of an unknown type (and, with `only`, no
// other: the sample itself has warnings of its own).
void expectWarned(const std::filesystem::path& path, bool only) {
    const auto report = pst::check::checkFile(path);
    EXPECT_TRUE(report.sound()) << lines(report);
    std::size_t unknown = 0;
    for (const auto& problem : report.problems)
        unknown += problem.severity == pst::check::Severity::Warning && problem.text.find("has the unknown type") != std::string::npos;
    EXPECT_EQ(unknown, 4u) << lines(report);
    if (only) {
        EXPECT_EQ(report.warnings, unknown) << lines(report);
    }
}

TEST(UnknownTypes, ReadAsStoredAndAreNoDamage) {
    const UnknownTypesCopy copy;
    const auto store = MessageStore::open(copy.path());
    for (const auto& p : copy.retyped()) {
        expectRetyped(store, p.message, p);
        EXPECT_NO_THROW(pst::messaging::checkStoredMessage(store.message(p.message).node()));
        if (!p.recipient) {
            EXPECT_EQ(store.message(p.message).properties().sizeOf(p.id), p.bytes.size());
        }
    }
    expectWarned(copy.path(), false);
}

// Into a store of the same format the messages go as stored; into an ANSI one they are laid out
// anew, each value of an unknown type kept in the heap.
TEST(UnknownTypes, CopyWithTheirBytesIntoEitherFormat) {
    const UnknownTypesCopy copy;
    const auto source = MessageStore::open(copy.path());
    const auto names = source.nameToIdMap();
    const std::vector<pst::ndb::Nid> messages = {copy.retyped().front().message, copy.retyped().back().message};
    test_support::ScratchFolder scratch;
    for (const bool unicode : {true, false}) {
        const auto target = scratch.file(unicode ? "unicode.pst" : "ansi.pst");
        {
            pst::messaging::StoreWriter writer(target, {unicode, pst::ndb::CryptMethod::Permute, "Copy", std::nullopt, 0});
            for (const auto nid : messages) {
                const auto content = pst::messaging::readMessageForCopy(source.message(nid), names, writer);
                EXPECT_EQ(content.stored.has_value(), unicode);
                writer.addMessage(pst::messaging::StoreWriter::kTopFolder, content);
            }
            writer.close();
        }
        const auto written = MessageStore::open(target);
        const auto copied = written.ipmSubtree().messageIds();
        ASSERT_EQ(copied.size(), messages.size());
        for (const auto& p : copy.retyped()) {
            SCOPED_TRACE(unicode ? "unicode" : "ansi");
            expectRetyped(written, copied[p.message == messages[0] ? 0 : 1], p);
        }
        expectWarned(target, true);
    }
}

}  // namespace
