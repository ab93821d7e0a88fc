// The messaging-level writer on its own: the name-to-id map it writes reads back the same
// (numbers, names, custom property sets, one name listed under several ids), the size it gives
// for the file before close is never short of the file's size after it, and a store that reaches
// its size limit refuses the item that does not fit and still closes as a sound store.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pst/check/file_check.h"
#include "pst/error.h"
#include "pst/messaging/item_copy.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/store_writer.h"
#include "support/scratch_folder.h"

namespace {

using pst::messaging::Guid;
using pst::messaging::MessageContent;
using pst::messaging::NamedProperty;
using pst::messaging::StoreWriter;

TEST(NameMapWriter, WhatIsWrittenReadsBackTheSame) {
    const test_support::ScratchFolder scratch;
    const Guid custom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::vector<NamedProperty> wanted = {
        {pst::messaging::kPsMapi, 0x8233, {}},
        {pst::messaging::kPsPublicStrings, std::nullopt, "Keywords"},
        {custom, 7, {}},
        {custom, std::nullopt, "x-\xC3\xA9t\xC3\xA9"},  // non-ASCII name
    };
    for (const bool unicode : {true, false}) {
        const auto path = std::filesystem::path(scratch.file(unicode ? "names-u.pst" : "names-a.pst"));
        {
            StoreWriter writer(path, {unicode, pst::ndb::CryptMethod::Cyclic, "Names", std::nullopt, 0});
            std::vector<pst::ltp::PropId> ids;
            for (const auto& property : wanted) ids.push_back(writer.names().idOf(property));
            EXPECT_EQ(writer.names().idOf(wanted[2]), ids[2]);  // asked again: the same id
            const auto second = writer.names().idOf(wanted[2], 1);  // a second id of one name
            EXPECT_NE(second, ids[2]);
            writer.close();
        }
        const auto store = pst::messaging::MessageStore::open(path);
        const auto map = store.nameToIdMap();
        for (const auto& property : wanted) EXPECT_TRUE(map.find(property)) << property.name;
        std::size_t customSeven = 0;
        for (const auto& [id, property] : map.entries()) customSeven += property == wanted[2];
        EXPECT_EQ(customSeven, 2u);
        EXPECT_TRUE(pst::check::checkFile(path).sound());
        std::filesystem::remove(path);
    }
}

struct SampleMessages {
    pst::messaging::MessageStore store =
        pst::messaging::MessageStore::open(std::filesystem::path(QUORAVEL_SAMPLES_DIR) / "aspose-source.pst");
    pst::messaging::NameToIdMap names = store.nameToIdMap();
    std::vector<pst::messaging::Message> messages;

    SampleMessages() {
        for (const auto folder : store.ipmSubtree().subfolderIds())
            for (const auto id : store.folder(folder).messageIds()) messages.push_back(store.message(id));
    }
};

const SampleMessages& Samples() {
    static const SampleMessages samples;
    return samples;
}

// A message of hand-made properties: a subject of `subjectChars` and `named` named properties
// with long names, numbered from `first`.
MessageContent HandMade(StoreWriter& writer, std::size_t subjectChars, std::size_t first, std::size_t named) {
    MessageContent message;
    message.properties[pst::messaging::tag::kMessageClass] = pst::ltp::unicodeValue("IPM.Note");
    message.properties[pst::messaging::tag::kSubject] = pst::ltp::unicodeValue(std::string(subjectChars, 's'));
    const Guid custom = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    for (std::size_t i = first; i < first + named; ++i) {
        const auto id = writer.names().idOf({custom, std::nullopt, std::string(200, 'n') + std::to_string(i)});
        message.properties[id] = pst::ltp::int32Value(static_cast<std::int32_t>(i));
    }
    return message;
}

// Ways to fill a store, step by step: each takes the store further by one step.
struct Filling {
    const char* name;
    bool unicode;
    std::size_t steps;
    std::function<void(StoreWriter&, std::size_t step)> take;
};

std::vector<Filling> Fillings() {
    const auto sample = [](StoreWriter& writer, pst::ndb::Nid folder, std::size_t step) {
        const auto& samples = Samples();
        const auto& message = samples.messages[step % samples.messages.size()];
        writer.addMessage(folder, pst::messaging::readMessageForCopy(message, samples.names, writer));
    };
    return {
        // The sample's messages as they are stored, and laid out anew for the other format.
        {"stored", true, 40, [=](StoreWriter& w, std::size_t step) { sample(w, StoreWriter::kTopFolder, step); }},
        {"built", false, 40, [=](StoreWriter& w, std::size_t step) { sample(w, StoreWriter::kTopFolder, step); }},
        // Folders with names too long for a heap, each with a message whose subject is too long
        // for one, and named properties enough to spread the map over many heap pages.
        {"wide", true, 60,
         [](StoreWriter& w, std::size_t step) {
             const auto folder = w.addFolder(StoreWriter::kTopFolder, std::string(2000, 'f') + std::to_string(step), "IPF.Note");
             w.addMessage(folder, HandMade(w, 2000 + step * 40, step * 20, 20));
         }},
        // Many small messages in one folder: its contents table takes many blocks.
        {"rows", false, 4000,
         [](StoreWriter& w, std::size_t step) { w.addMessage(StoreWriter::kDeletedItems, HandMade(w, step % 300, 0, 0)); }},
    };
}

// The size before close bounds the size after it, however far the store is filled.
TEST(StoreWriter, TheClosedSizeItGivesIsNeverShortOfTheFile) {
    const test_support::ScratchFolder scratch;
    for (const auto& filling : Fillings()) {
        for (const std::size_t steps : {std::size_t{0}, filling.steps / 8, filling.steps}) {
            SCOPED_TRACE(std::string(filling.name) + " after " + std::to_string(steps));
            const auto path = std::filesystem::path(scratch.file("bound.pst"));
            std::uint64_t bound = 0;
            {
                StoreWriter writer(path, {filling.unicode, pst::ndb::CryptMethod::Permute, "Bound", std::nullopt, 0});
                for (std::size_t step = 0; step < steps; ++step) filling.take(writer, step);
                bound = writer.closedSizeBound();
                writer.close();
            }
            const auto size = std::filesystem::file_size(path);
            EXPECT_LE(size, bound);
            EXPECT_TRUE(pst::check::checkFile(path).sound());
            std::filesystem::remove(path);
        }
    }
}

TEST(StoreWriter, AnItemPastTheSizeLimitFailsAloneAndTheStoreStillCloses) {
    const test_support::ScratchFolder scratch;
    const auto path = std::filesystem::path(scratch.file("limit.pst"));
    StoreWriter writer(path, {false, pst::ndb::CryptMethod::Permute, "Small", std::nullopt, 2 * 1024 * 1024});
    const auto folder = writer.addFolder(StoreWriter::kTopFolder, "Inbox", "IPF.Note");
    MessageContent small, large;
    small.properties[0x0037] = {pst::ltp::kPtBinary, std::vector<std::uint8_t>(100, 'a')};
    large.properties[0x1000] = {pst::ltp::kPtBinary, std::vector<std::uint8_t>(4 * 1024 * 1024, 'b')};
    writer.addMessage(folder, small);
    try {
        writer.addMessage(folder, large);
        ADD_FAILURE() << "an item larger than the file may be was written";
    } catch (const pst::Error& error) {
        EXPECT_EQ(error.status(), pst::Status::TooLarge);
    }
    writer.addMessage(folder, small);
    EXPECT_EQ(writer.messageCount(folder), 2u);
    writer.close();
    EXPECT_LE(std::filesystem::file_size(path), 2u * 1024 * 1024);
    const auto store = pst::messaging::MessageStore::open(path);
    EXPECT_EQ(store.folder(folder).messageIds().size(), 2u);
    std::filesystem::remove(path);
}

// The same for messages taken as they are stored, under a limit set on the open store: their size
// is measured before a block is written, so the one that does not fit leaves nothing behind and
// the store closes sound. Lifted, the limit lets the refused message in.
TEST(StoreWriter, AStoredMessagePastTheSizeLimitFailsAloneUntilTheLimitIsLifted) {
    const test_support::ScratchFolder scratch;
    const auto& samples = Samples();
    const auto path = std::filesystem::path(scratch.file("stored-limit.pst"));
    constexpr std::uint64_t kLimit = 1024 * 1024;
    StoreWriter writer(path, {true, pst::ndb::CryptMethod::Permute, "Small", std::nullopt, 0});
    writer.limitSize(kLimit);
    std::size_t added = 0, refused = 0;
    std::optional<pst::messaging::MessageContent> firstRefused;
    for (int round = 0; round < 8; ++round) {
        for (const auto& message : samples.messages) {
            const auto content = pst::messaging::readMessageForCopy(message, samples.names, writer);
            ASSERT_TRUE(content.stored);
            try {
                writer.addMessage(StoreWriter::kTopFolder, content);
                ++added;
            } catch (const pst::Error& error) {
                EXPECT_EQ(error.status(), pst::Status::TooLarge);
                EXPECT_NE(std::string(error.what()).find("size limit of 1048576 bytes"), std::string::npos) << error.what();
                if (!firstRefused) firstRefused = content;
                ++refused;
            }
            EXPECT_LE(writer.closedSizeBound(), kLimit);
        }
    }
    EXPECT_GT(added, samples.messages.size());
    ASSERT_GT(refused, 0u);
    writer.limitSize(std::nullopt);
    writer.addMessage(StoreWriter::kTopFolder, *firstRefused);
    const auto bound = writer.closedSizeBound();
    writer.close();
    EXPECT_LE(std::filesystem::file_size(path), bound);
    const auto report = pst::check::checkFile(path);
    EXPECT_TRUE(report.sound());
    EXPECT_EQ(pst::messaging::MessageStore::open(path).ipmSubtree().messageIds().size(), added + 1);
    std::filesystem::remove(path);
}

}  // namespace
