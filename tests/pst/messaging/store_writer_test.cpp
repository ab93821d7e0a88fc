// The messaging-level writer on its own: the name-to-id map it writes reads back the same
// (numbers, names, custom property sets, one name listed under several ids), and a store that
// reaches its size limit refuses the item that does not fit and still closes as a sound store.

#include <gtest/gtest.h>

#include <filesystem>

#include "pst/check/file_check.h"
#include "pst/error.h"
#include "pst/messaging/item_copy.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/store_writer.h"

namespace {

using pst::messaging::Guid;
using pst::messaging::MessageContent;
using pst::messaging::NamedProperty;
using pst::messaging::StoreWriter;

std::filesystem::path ScratchPath(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("quoravel-msgw-" + std::to_string(::getpid()) + name);
    std::filesystem::remove(path);
    return path;
}

TEST(NameMapWriter, WhatIsWrittenReadsBackTheSame) {
    const Guid custom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::vector<NamedProperty> wanted = {
        {pst::messaging::kPsMapi, 0x8233, {}},
        {pst::messaging::kPsPublicStrings, std::nullopt, "Keywords"},
        {custom, 7, {}},
        {custom, std::nullopt, "x-\xC3\xA9t\xC3\xA9"},  // non-ASCII name
    };
    for (const bool unicode : {true, false}) {
        const auto path = ScratchPath(unicode ? "-names-u.pst" : "-names-a.pst");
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

TEST(StoreWriter, AnItemPastTheSizeLimitFailsAloneAndTheStoreStillCloses) {
    const auto path = ScratchPath("-limit.pst");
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

// The same for messages taken as they are stored: their size is measured before a block is
// written, so the one that does not fit leaves nothing behind and the store closes sound.
TEST(StoreWriter, AStoredMessagePastTheSizeLimitFailsAlone) {
    const auto source = pst::messaging::MessageStore::open(std::filesystem::path(QUORAVEL_SAMPLES_DIR) / "aspose-source.pst");
    const auto names = source.nameToIdMap();
    std::vector<pst::messaging::Message> messages;
    for (const auto folder : source.ipmSubtree().subfolderIds())
        for (const auto id : source.folder(folder).messageIds()) messages.push_back(source.message(id));
    const auto path = ScratchPath("-stored-limit.pst");
    constexpr std::uint64_t kLimit = 1024 * 1024;
    StoreWriter writer(path, {true, pst::ndb::CryptMethod::Permute, "Small", std::nullopt, kLimit});
    std::size_t added = 0, refused = 0;
    for (int round = 0; round < 8; ++round) {
        for (const auto& message : messages) {
            try {
                const auto content = pst::messaging::readMessageForCopy(message, names, writer);
                ASSERT_TRUE(content.stored);
                writer.addMessage(StoreWriter::kTopFolder, content);
                ++added;
            } catch (const pst::Error& error) {
                EXPECT_EQ(error.status(), pst::Status::TooLarge);
                ++refused;
            }
        }
    }
    EXPECT_GT(added, messages.size());
    EXPECT_GT(refused, 0u);
    writer.close();
    EXPECT_LE(std::filesystem::file_size(path), kLimit);
    const auto report = pst::check::checkFile(path);
    EXPECT_TRUE(report.sound());
    EXPECT_EQ(pst::messaging::MessageStore::open(path).ipmSubtree().messageIds().size(), added);
    std::filesystem::remove(path);
}

}  // namespace
