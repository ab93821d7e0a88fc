#include "pst/ndb/node_table.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "pst/error.h"
#include "pst/util/little_endian.h"
#include "pst/util/temporary_file.h"

namespace pst::ndb {
namespace {

constexpr std::size_t kRecordSize = 24;  // NID, data BID, subnode BID, parent NID
using Record = std::array<std::uint8_t, kRecordSize>;

[[noreturn]] void fail(const char* what) {
    throw Error(Status::WriteFailed, std::string("The temporary file of the new store's nodes could not be ") +
                                what + ": " + std::strerror(errno));
}

std::vector<std::uint8_t> pack(const NodeEntry& entry) {
    std::vector<std::uint8_t> record;
    record.reserve(kRecordSize);
    util::appendLe(record, entry.nid, 4);
    util::appendLe(record, entry.dataBid, 8);
    util::appendLe(record, entry.subnodeBid, 8);
    util::appendLe(record, entry.parentNid, 4);
    return record;
}

NodeEntry unpack(const Record& record) {
    return {util::le32(record.data()), util::le64(record.data() + 4), util::le64(record.data() + 12),
            util::le32(record.data() + 20)};
}

}  // namespace

NodeTable::NodeTable() : file_("the new store's nodes") {}

void NodeTable::put(const NodeEntry& entry) {
    if ((lastSpilled_ && entry.nid <= *lastSpilled_) || changes_.count(entry.nid)) {
        changes_[entry.nid] = entry;
        return;
    }
    const auto record = pack(entry);
    if (std::fwrite(record.data(), record.size(), 1, file_.get()) != 1) fail("written");
    lastSpilled_ = entry.nid;
    ++spilled_;
}

void NodeTable::remove(Nid nid) { changes_[nid] = std::nullopt; }

void NodeTable::forEach(const std::function<void(const NodeEntry&)>& visit) const {
    if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) fail("read");
    auto change = changes_.begin();
    auto visitChangesBelow = [&](std::optional<Nid> limit) {
        for (; change != changes_.end() && (!limit || change->first < *limit); ++change)
            if (change->second) visit(*change->second);
    };
    Record record{};
    for (std::size_t i = 0; i < spilled_; ++i) {
        if (std::fread(record.data(), record.size(), 1, file_.get()) != 1) fail("read");
        const NodeEntry entry = unpack(record);
        visitChangesBelow(entry.nid);
        if (change != changes_.end() && change->first == entry.nid) continue;  // put again or removed
        visit(entry);
    }
    visitChangesBelow(std::nullopt);
    if (std::fseek(file_.get(), 0, SEEK_END) != 0) fail("read");
}

}  // namespace pst::ndb
