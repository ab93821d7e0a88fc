/*
 * Alters a copied store in place, so that one chosen structure is wrong while the checksums around
 * it still fit. Apart from truncation, changes reach the disk through writeAt, and the file is
 * opened afresh for each step, so a later edit sees the earlier ones. Row index and text edits go
 * through editBlock, while reencode rewrites the blocks itself and ends with editHeader. Blocks
 * keep their offset and size, so the block index needs no change.
 */
#include "support/damaged_copy.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "pst/ltp/table_context.h"
#include "pst/ndb/block.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/encoding.h"
#include "pst/ndb/node_database.h"
#include "pst/util/little_endian.h"

namespace test_support {

namespace ndb = pst::ndb;
namespace ltp = pst::ltp;
namespace util = pst::util;

// The folder is declared before the path in the class and so is built first, which this
// initializer relies on.
DamagedCopy::DamagedCopy(const std::string& sample) : path_(folder_.CopySample(sample)) {}

std::vector<std::uint8_t> DamagedCopy::readAt(std::uint64_t offset, std::size_t length) const {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<std::uint8_t> bytes(length);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    // Reading past the end of the file sets the fail state, so a range that is only partly there
    // throws and is not returned zero-filled.
    if (!in) throw std::runtime_error("test fixture: short read");
    return bytes;
}

void DamagedCopy::writeAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
    // Opening with both in and out keeps the existing content; out alone would empty the file
    // first.
    std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("test fixture: short write");
}

void DamagedCopy::truncate(std::uint64_t size) { std::filesystem::resize_file(path_, size); }

void DamagedCopy::editHeader(const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    // The same 564 bytes are read and written back for both formats, so a file shorter than that
    // throws.
    auto header = readAt(0, 564);
    edit(header);
    // The format is judged after the edit, so an edit that changes byte 10 also decides which CRCs
    // are written.
    const bool unicode = header[10] >= 21;
    // The first CRC covers bytes 8 to 478 and the second 8 to 523, ending just before its own
    // field at 524. Bytes 4 to 7 lie outside both ranges, so the order of the two writes does not
    // matter. Whatever the edit puts in these CRC fields is overwritten.
    util::putU32(header, 4, ndb::crc32(std::span(header).subspan(8, 471)));
    if (unicode) util::putU32(header, 524, ndb::crc32(std::span(header).subspan(8, 516)));
    writeAt(0, header);
}

void DamagedCopy::editBlock(ndb::Bid bid, const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    const auto db = ndb::NodeDatabase::open(path_);
    // The block must exist, as the result of the lookup is dereferenced directly. The entry gives
    // the size and offset used below, so the edit must not change the data's length.
    const auto entry = *db->findBlock(bid);
    auto data = db->readBlock(bid);
    edit(data);
    // Internal blocks are stored without encoding, whatever method the header names.
    const auto method = static_cast<ndb::CryptMethod>(ndb::bidIsInternal(bid) ? 0 : db->cryptMethod());
    ndb::encodeBlock(data, method, entry.bid);
    // The buffer starts zero-filled and has room for data, padding and trailer; the trailer is
    // written once the encoded data is in place.
    std::vector<std::uint8_t> stored(ndb::blockStoredSize(entry.size, db->unicode()));
    std::copy(data.begin(), data.end(), stored.begin());
    ndb::writeBlockTrailer(stored, db->unicode(), entry);
    writeAt(entry.offset, stored);
}

void DamagedCopy::swapRowIndexRecords(const ndb::Node& table, bool repeat) {
    const ltp::TableContext tc(table);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> records;  // (row id, row), in key order
    for (std::uint32_t row = 0; row < tc.rowCount(); ++row) records.emplace_back(tc.rowId(row), row);
    std::sort(records.begin(), records.end());
    if (records.size() < 2) throw std::runtime_error("test fixture: a table of fewer than two rows");
    // The index bytes are rebuilt from the table and then searched for. With ids 5 and 9 in rows 0
    // and 1, the pattern is 5,0,9,1; it becomes 5,1,9,0, or 5,0,9,0 with repeat.
    std::vector<std::uint8_t> pattern(16), swapped(16);
    for (std::size_t i = 0; i < 2; ++i) {
        util::putLe(pattern, 8 * i, records[i].first, 4);
        util::putLe(pattern, 8 * i + 4, records[i].second, 4);
        util::putLe(swapped, 8 * i, records[i].first, 4);
        util::putLe(swapped, 8 * i + 4, records[repeat ? 0 : 1 - i].second, 4);
    }
    editBlock(table.dataBid(), [&](std::vector<std::uint8_t>& data) {
        const auto at = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
        // Throwing inside the edit leaves the file as it was, because editBlock writes after the
        // edit has returned.
        if (at == data.end()) throw std::runtime_error("test fixture: the row index is not in the table's block");
        std::copy(swapped.begin(), swapped.end(), at);
    });
}

void DamagedCopy::replaceText(const std::string& from, const std::string& to) {
    if (from.size() != to.size()) throw std::runtime_error("test fixture: a replacement must keep the length");
    std::vector<ndb::Bid> blocks;
    bool unicode = true;
    {
        // The block ids are collected first and the database is closed before anything is
        // rewritten.
        const auto db = ndb::NodeDatabase::open(path_);
        unicode = db->unicode();
        db->forEachBlock([&](const ndb::BlockEntry& e) {
            if (!ndb::bidIsInternal(e.bid)) blocks.push_back(e.bid);
        });
    }
    const auto stored = [&](const std::string& text) {
        std::vector<std::uint8_t> bytes;
        for (const char c : text) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            // A zero after each byte gives UTF-16LE for ASCII text: "ab" becomes 61 00 62 00.
            if (unicode) bytes.push_back(0);
        }
        return bytes;
    };
    const auto pattern = stored(from), replacement = stored(to);
    for (const auto bid : blocks) {
        std::vector<std::uint8_t> data;
        {
            const auto db = ndb::NodeDatabase::open(path_);
            data = db->readBlock(bid);
        }
        // Blocks without the text are left untouched on disk.
        if (std::search(data.begin(), data.end(), pattern.begin(), pattern.end()) == data.end()) continue;
        editBlock(bid, [&](std::vector<std::uint8_t>& bytes) {
            // The search resumes behind the text just written, so it moves forward even when the
            // replacement matches the pattern again.
            for (auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()); at != bytes.end();
                 at = std::search(at, bytes.end(), pattern.begin(), pattern.end()))
                at = std::copy(replacement.begin(), replacement.end(), at);
        });
    }
}

void DamagedCopy::reencode(std::uint8_t cryptMethod) {
    std::vector<ndb::BlockEntry> blocks;
    bool unicode = true;
    {
        const auto db = ndb::NodeDatabase::open(path_);
        unicode = db->unicode();
        db->forEachBlock([&](const ndb::BlockEntry& e) {
            if (!ndb::bidIsInternal(e.bid)) blocks.push_back(e);
        });
        // Each block is decoded with the old method, which the header still names, and is read
        // before it is itself overwritten. Internal blocks were left out above, as they carry no
        // encoding.
        for (auto& entry : blocks) {
            auto data = db->readBlock(entry.bid);
            ndb::encodeBlock(data, static_cast<ndb::CryptMethod>(cryptMethod), entry.bid);
            std::vector<std::uint8_t> stored(ndb::blockStoredSize(entry.size, unicode));
            std::copy(data.begin(), data.end(), stored.begin());
            ndb::writeBlockTrailer(stored, unicode, entry);
            writeAt(entry.offset, stored);
        }
    }
    // The method's byte is at 513 in Unicode files and at 461 in ANSI ones; both lie inside a
    // range whose CRC editHeader renews. Until this write, the header and the blocks disagree.
    editHeader([&](std::vector<std::uint8_t>& h) { h[unicode ? 513 : 461] = cryptMethod; });
}

}  // namespace test_support
