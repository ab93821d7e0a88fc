// Messages taken as they are stored from damaged sources: every internal block of a sample made
// to point at itself or to name itself as data. Each message copies or fails alone with an
// error; none hangs or crashes the copy, and the new store still closes and reads back. A
// message whose structures do not read back is never carried into the copy, and one that fails
// half-way leaves none of its blocks behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/damaged_copy.h"
#include "pst/check/file_check.h"
#include "pst/error.h"
#include "pst/ltp/table_context.h"
#include "pst/messaging/item_copy.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/store_writer.h"
#include "pst/messaging/stored_message_check.h"
#include "pst/ndb/internal_blocks.h"
#include "pst/ndb/node_database.h"
#include "pst/util/little_endian.h"
#include "support/samples.h"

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

bool structuresRead(const pst::ndb::Node& message) {
    try {
        pst::messaging::checkStoredMessage(message);
        return true;
    } catch (const pst::Error&) {
        return false;
    }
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
                    const auto message = store.message(id);
                    const auto content = pst::messaging::readMessageForCopy(message, *names, writer);
                    // Taken as stored unless its structures do not read back.
                    EXPECT_EQ(content.stored.has_value(), structuresRead(message.node()));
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
        const auto db = pst::ndb::NodeDatabase::open(test_support::SamplePath(sample));
        db->forEachBlock([&](const pst::ndb::BlockEntry& e) {
            if (pst::ndb::bidIsInternal(e.bid)) internal.emplace_back(e.bid, db->readBlock(e.bid));
        });
    }
    ASSERT_FALSE(internal.empty());
    int variants = 0;
    for (const auto& [bid, data] : internal) {
        for (const auto& edit : editsOf(bid, data)) {
            SCOPED_TRACE(bid);
            test_support::DamagedCopy copy(sample);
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

// The first subnode of a message that `wanted` picks.
pst::ndb::Node firstSubnode(const std::shared_ptr<pst::ndb::NodeDatabase>& db,
                            const std::function<bool(const pst::ndb::Node&)>& wanted) {
    std::optional<pst::ndb::Node> found;
    db->forEachNode([&](pst::ndb::Nid nid, pst::ndb::Nid) {
        if (found || pst::ndb::nidType(nid) != pst::ndb::NidType::NormalMessage) return;
        for (const auto& sub : db->node(nid).subnodes())
            if (!found && wanted(sub)) found = sub;
    });
    if (!found) throw std::runtime_error("test fixture: no such subnode");
    return *found;
}

bool ofType(const pst::ndb::Node& node, pst::ndb::NidType type) { return pst::ndb::nidType(node.nid()) == type; }

using test_support::DamagedCopy;
using Damage = std::function<void(DamagedCopy&, const pst::ndb::NodeDatabase&, const pst::ndb::Node&)>;

// The first bytes of the subnode's first block overwritten, its CRC made right again.
void overwriteHeap(DamagedCopy& copy, const pst::ndb::NodeDatabase&, const pst::ndb::Node& sub) {
    copy.editBlock(sub.dataBlockIds().front(), [](std::vector<std::uint8_t>& d) { std::fill_n(d.begin(), 4, 0xFF); });
}

// A byte of the last block of the attachment's largest value flipped: that block fails its CRC,
// after the message's own blocks were copied.
void breakValueCrc(DamagedCopy& copy, const pst::ndb::NodeDatabase& db, const pst::ndb::Node& sub) {
    std::optional<pst::ndb::Node> value;
    for (const auto& v : sub.subnodes())
        if (!value || v.size() > value->size()) value = v;
    ASSERT_TRUE(value);
    const auto entry = *db.findBlock(value->dataBlockIds().back());
    copy.writeAt(entry.offset, {static_cast<std::uint8_t>(copy.readAt(entry.offset, 1)[0] ^ 0x40)});
}

// Each of the first two records of the table's row index names the other's row.
void swapRowIndex(DamagedCopy& copy, const pst::ndb::NodeDatabase&, const pst::ndb::Node& sub) {
    copy.swapRowIndexRecords(sub);
}

struct MessageDamage {
    const char* name;
    std::function<bool(const pst::ndb::Node&)> subnode;
    Damage damage;
    int copied;  // of the 16 messages: the damaged one fails, or is rebuilt whole
};

const MessageDamage kMessageDamage[] = {
    {"RecipientTableHeap", [](const auto& n) { return ofType(n, pst::ndb::NidType::RecipientTable); }, overwriteHeap, 15},
    {"AttachmentTableHeap", [](const auto& n) { return ofType(n, pst::ndb::NidType::AttachmentTable); }, overwriteHeap, 15},
    {"AttachmentHeap", [](const auto& n) { return ofType(n, pst::ndb::NidType::Attachment); }, overwriteHeap, 15},
    {"AttachmentTableRowIndex",
     [](const auto& n) { return ofType(n, pst::ndb::NidType::AttachmentTable) && pst::ltp::TableContext(n).rowCount() >= 2; },
     swapRowIndex, 16},
    {"AttachmentDataFailsItsCrc", [](const auto& n) { return ofType(n, pst::ndb::NidType::Attachment) && n.subnodeBid() != 0; },
     breakValueCrc, 15},
};

class DamagedMessage : public testing::TestWithParam<MessageDamage> {};

// The damaged message fails alone, or is rebuilt; the new store is sound and holds no block of a
// message that failed.
TEST_P(DamagedMessage, IsNeitherCopiedNorLeftBehind) {
    DamagedCopy copy("aspose-source.pst");
    {
        const auto db = pst::ndb::NodeDatabase::open(copy.path());
        GetParam().damage(copy, *db, firstSubnode(db, GetParam().subnode));
    }
    const auto target = copy.path().parent_path() / "copy.pst";
    EXPECT_EQ(copyAll(copy.path(), target), GetParam().copied);
    const auto report = pst::check::checkFile(target);
    std::string lines;
    for (const auto& problem : report.problems) lines += problem.text + "\n";
    EXPECT_TRUE(report.sound()) << lines;
    EXPECT_EQ(report.warnings, 0u) << lines;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMessage, testing::ValuesIn(kMessageDamage),
                         [](const testing::TestParamInfo<MessageDamage>& test) { return std::string(test.param.name); });

}  // namespace
