/*
 * Builds a small OST out of messages from aspose-source.pst. MakeSmallOst first has StoreWriter
 * write and close an ordinary store, then patches that file on disk in two steps, the message
 * store's block and then the header. Each step reads a range of bytes, changes it, recomputes the
 * checksums that cover it and writes it back at the same offset, so nothing in the file moves.
 */
#include "support/small_ost.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "pst/messaging/item_copy.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/store_writer.h"
#include "pst/ndb/block.h"
#include "pst/ndb/crc.h"
#include "pst/util/little_endian.h"
#include "support/samples.h"

namespace test_support {
namespace {

using pst::messaging::MessageStore;
using pst::messaging::StoreWriter;
using Bytes = std::vector<std::uint8_t>;

// Reads exactly `size` bytes: a file that ends sooner fails the stream and throws, so callers
// never patch a partly filled buffer.
Bytes ReadAt(const std::string& path, std::uint64_t offset, std::size_t size) {
    Bytes bytes(size);
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in) throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteAt(const std::string& path, std::uint64_t offset, const Bytes& bytes) {
    // Opening for both input and output keeps the existing contents; output alone would empty the
    // file.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The message store's PC record of `tag` (wPropId, wPropType), found by its bytes.
std::size_t RecordAt(const Bytes& data, std::uint32_t tag) {
    // Both halves of the tag are stored low byte first, the id before the type: 0x35E00102 is
    // searched for as E0 35 02 01.
    const std::uint8_t key[4] = {static_cast<std::uint8_t>(tag >> 16), static_cast<std::uint8_t>(tag >> 24),
                                 static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8)};
    const auto found = std::search(data.begin(), data.end(), std::begin(key), std::end(key));
    if (found == data.end()) throw std::runtime_error("the message store has no record of the tag");
    return static_cast<std::size_t>(found - data.begin());
}

// The store is written without block encoding, so the message store's data is plain: its IPM
// subtree record becomes PidTagIpmInboxEntryId's (the next id, which nothing reads) and its
// password check value 0xFFFFFFFF; then the block's CRC is made right again.
void MakeOfflineMessageStore(const std::string& path) {
    const auto db = pst::ndb::NodeDatabase::open(path);
    const auto entry = *db->findBlock(db->node(pst::ndb::kNidMessageStore).dataBid());
    Bytes stored = ReadAt(path, entry.offset, pst::ndb::blockStoredSize(entry.size, true));
    // The search covers the data without the padding and trailer behind it. Both buffers start at
    // the same byte, so an offset found in `data` also holds in `stored`.
    Bytes data(stored.begin(), stored.begin() + entry.size);
    // This is the low byte of the id, so E0 35 becomes E1 35, that is 0x35E1.
    stored[RecordAt(data, 0x35E00102)] = 0xE1;
    const std::size_t password = RecordAt(data, 0x67FF0003);
    // The value follows the two-byte id and the two-byte type, hence the 4.
    std::fill_n(stored.begin() + static_cast<std::ptrdiff_t>(password + 4), 4, 0xFF);
    // Must come after both changes, since the CRC covers the changed data.
    pst::ndb::writeBlockTrailer(stored, true, entry);
    WriteAt(path, entry.offset, stored);
}

// An OST's content type ("SO"), with both header CRCs made right again.
void MakeOfflineHeader(const std::string& path) {
    Bytes header = ReadAt(path, 0, 564);
    header[8] = 'S';
    header[9] = 'O';
    // The first CRC covers bytes 8 to 478 and the second bytes 8 to 523. Both ranges take in the
    // two changed bytes, and neither includes a CRC field (at 4 and 524), so the order of these
    // two lines does not matter.
    pst::util::putU32(header, 4, pst::ndb::crc32(std::span(header).subspan(8, 471)));
    pst::util::putU32(header, 524, pst::ndb::crc32(std::span(header).subspan(8, 516)));
    WriteAt(path, 0, header);
}

}  // namespace

std::string MakeSmallOst(const std::string& path) {
    const auto source = MessageStore::open(SamplePath("aspose-source.pst"));
    const auto names = source.nameToIdMap();
    auto messagesOf = [&](const std::string& folderName) {
        for (const auto nid : source.ipmSubtree().subfolderIds())
            if (source.folder(nid).displayName() == folderName) return source.folder(nid).messageIds();
        throw std::runtime_error("aspose-source.pst has no " + folderName);
    };
    const auto inbox = messagesOf("Inbox");
    const auto sent = messagesOf("Sent Items");
    {
        // The patches below search for plain bytes, so the store must be written with
        // CryptMethod::None.
        StoreWriter writer(path, {true, pst::ndb::CryptMethod::None, "", std::string("any"), 0});
        auto add = [&](pst::ndb::Nid folder, pst::ndb::Nid message) {
            writer.addMessage(folder, pst::messaging::readMessageForCopy(source.message(message), names, writer));
        };
        const auto mailbox = writer.addFolder(pst::ndb::kNidRootFolder, "Root - Mailbox", "");
        const auto subtree = writer.addFolder(mailbox, "IPM_SUBTREE", "");
        const auto first = writer.addFolder(subtree, "Inbox", "IPF.Note");
        // A second folder of the same name under the same parent. The two are told apart by their
        // ids and get different messages.
        const auto second = writer.addFolder(subtree, "Inbox", "IPF.Note");
        const auto sentItems = writer.addFolder(subtree, "Sent Items", "IPF.Note");
        add(first, inbox.at(0));
        add(first, inbox.at(1));
        add(second, inbox.at(2));
        for (const auto nid : sent) add(sentItems, nid);
        // This message goes to the writer's own top folder, not into the IPM_SUBTREE folder made
        // above.
        add(StoreWriter::kTopFolder, inbox.at(3));
        writer.close();
    }
    // The patches work on the finished file, so they come after the writer is closed and gone.
    MakeOfflineMessageStore(path);
    MakeOfflineHeader(path);
    return path;
}

}  // namespace test_support
