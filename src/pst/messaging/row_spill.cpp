#include "pst/messaging/row_spill.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "pst/error.h"
#include "pst/util/little_endian.h"
#include "pst/util/temporary_file.h"

namespace pst::messaging {
namespace {

std::vector<std::uint8_t> pack(const PropertyMap& row) {
    std::vector<std::uint8_t> bytes;
    for (const auto& [id, value] : row) {
        util::appendLe(bytes, id, 2);
        util::appendLe(bytes, value.type, 2);
        util::appendLe(bytes, value.bytes.size(), 4);
        bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
    }
    return bytes;
}

PropertyMap unpack(const std::vector<std::uint8_t>& bytes) {
    PropertyMap row;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const auto id = static_cast<ltp::PropId>(util::le16(&bytes[at]));
        const auto type = static_cast<ltp::PropType>(util::le16(&bytes[at + 2]));
        const std::size_t length = util::le32(&bytes[at + 4]);
        at += 8;
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        row.emplace(id, ltp::PropertyValue{type, std::vector<std::uint8_t>(
                                                     first, first + static_cast<std::ptrdiff_t>(length))});
        at += length;
    }
    return row;
}

[[noreturn]] void fail(const char* what) {
    throw Error(Status::WriteFailed, std::string("The temporary file of the new store's tables could not be ") +
                                what + ": " + std::strerror(errno));
}

void seek(std::FILE* file, std::uint64_t offset) {
    if (!util::seekTemporaryFile(file, offset)) fail("read");
}

}  // namespace

RowSpill::RowSpill() : file_("the new store's tables") {}

RowSpill::Ref RowSpill::append(const PropertyMap& row) { return appendBytes(pack(row)); }

PropertyMap RowSpill::read(Ref ref) const { return unpack(readBytes(ref)); }

RowSpill::Ref RowSpill::appendBytes(std::span<const std::uint8_t> bytes) {
    if (!atEnd_) seek(file_.get(), end_);
    atEnd_ = true;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail("written");
    const Ref ref{end_, static_cast<std::uint32_t>(bytes.size())};
    end_ += bytes.size();
    return ref;
}

std::vector<std::uint8_t> RowSpill::readBytes(Ref ref) const {
    std::vector<std::uint8_t> bytes(ref.size);
    // Rows are mostly read in the order they were written; where the last read ended, a seek
    // would only throw away what stdio has read ahead (a system call or two for every row).
    // After a write one is needed all the same, to turn the stream round.
    if (atEnd_ || readEnd_ != ref.offset) seek(file_.get(), ref.offset);
    atEnd_ = false;
    if (std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail("read");
    readEnd_ = ref.offset + ref.size;
    return bytes;
}

}  // namespace pst::messaging
