// Messages taken as they are stored from damaged sources: every internal block of a sample made
// to point at itself or to name itself as data. Each message copies or fails alone with an
// error; none hangs or crashes the copy, and the new store still closes and reads back.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/damaged_copy.h"
#include "../ndb/sample_files.h"
#include "pst/error.h"
#include "pst/messaging/item_copy.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/store_writer.h"
#include "pst/ndb/internal_blocks.h"
#include "pst/ndb/node_database.h"
#include "pst/util/little_endian.h"

namespace {

using pst::ndb::Bid;

constexpr std::size_t kIdSize = 8;  // the sample is a Unicode file

// The edits: every reference of an XBLOCK, or every data or subnode reference of an SLBLOCK,
// made the block's own BID.
std::vector<std::function<void(std::vector<std::uint8_t>&)>> editsOf(Bid bid, const std::vector<std::uint8_t>& data) {
    const std::size_t count = data[2] | data[3] << 8;
    if (data[0] == pst::ndb::kDataTreeBlockType)
        return {[=](auto& d) { for (std::size_t i = 0; i < count; ++i) pst::util::putU64(d, 8 + i * kIdSize, bid); }};
    if (data[0] != pst::ndb::kSubnodeTreeBlockType || data[1] != 0) return {};
    auto entries = [=](std::size_t field) {
        return [=](std::vector<std::uint8_t>& d) {
            for (std::size_t i = 0; i < count; ++i) pst::util::putU64(d, 8 + i * 3 * kIdSize + field * kIdSize, bid);
        };
    };
    return {entries(1), entries(2)};
}

// Copies every message of every folder it can read; returns how many copied, or -1 when the
// damage keeps the store itself from opening (which the reader's own tests cover).
int copyAll(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::optional<pst::messaging::MessageStore> opened;
    std::optional<pst::messaging::NameToIdMap> names;
    try {
        opened.emplace(pst::messaging::MessageStore::open(source));
        names.emplace(opened->nameToIdMap());
    } catch (const pst::Error&) {
        return -1;
    }
    const auto& store = *opened;
    pst::messaging::StoreWriter writer(target, {});
    int copied = 0;
    std::vector<pst::ndb::Nid> folders{store.ipmSubtree().nid()};
    while (!folders.empty()) {
        const auto nid = folders.back();
        folders.pop_back();
        try {
            const auto folder = store.folder(nid);
            for (const auto sub : folder.subfolderIds()) folders.push_back(sub);
            for (const auto id : folder.messageIds()) {
                try {
                    const auto content = pst::messaging::readMessageForCopy(store.message(id), *names, writer);
                    EXPECT_TRUE(content.stored);
                    writer.addMessage(pst::messaging::StoreWriter::kTopFolder, content);
                    ++copied;
                } catch (const pst::Error&) {
                    // this message fails alone
                }
            }
        } catch (const pst::Error&) {
        }
    }
    writer.close();
    return copied;
}

TEST(StoredCopyDamage, EveryMessageCopiesOrFailsAlone) {
    const std::string sample = "aspose-source.pst";
    std::vector<std::pair<Bid, std::vector<std::uint8_t>>> internal;
    {
        const auto db = pst::ndb::NodeDatabase::open(pst::testing::samplePath(sample));
        db->forEachBlock([&](const pst::ndb::BlockEntry& e) {
            if (pst::ndb::bidIsInternal(e.bid)) internal.emplace_back(e.bid, db->readBlock(e.bid));
        });
    }
    ASSERT_FALSE(internal.empty());
    int variants = 0;
    for (const auto& [bid, data] : internal) {
        for (const auto& edit : editsOf(bid, data)) {
            SCOPED_TRACE(bid);
            pst::testing::DamagedCopy copy(sample);
            copy.editBlock(bid, edit);
            const auto target = copy.path().parent_path() / "copy.pst";
            std::filesystem::remove(target);
            int copied = 0;
            ASSERT_NO_THROW(copied = copyAll(copy.path(), target));
            if (copied < 0) continue;
            EXPECT_LE(copied, 16);
            const auto written = pst::ndb::NodeDatabase::open(target);
            written->forEachNode([&](pst::ndb::Nid nid, pst::ndb::Nid) { written->node(nid).read(); });
            ++variants;
        }
    }
    EXPECT_GT(variants, 10);
}

}  // namespace
