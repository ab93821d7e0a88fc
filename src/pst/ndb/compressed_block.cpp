#include "pst/ndb/compressed_block.h"

#include <zlib.h>

#include <string>

#include "pst/error.h"
#include "pst/util/little_endian.h"

namespace pst::ndb {

namespace {

[[noreturn]] void damaged(const BlockEntry& entry, const std::string& problem) {
    throw Error(Status::Corrupt, "The file is damaged: compressed block " + util::hex(entry.bid) +
                                     " at offset " + util::hex(entry.offset) + " " + problem);
}

struct InflateStream {
    z_stream stream{};
    InflateStream() {
        if (inflateInit(&stream) != Z_OK) throw Error(Status::OutOfMemory, "The inflater could not start");
    }
    ~InflateStream() { inflateEnd(&stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

}  // namespace

std::vector<std::uint8_t> inflateBlock(std::span<const std::uint8_t> compressed, const BlockEntry& entry) {
    std::vector<std::uint8_t> out(entry.inflatedSize);
    InflateStream z;
    z.stream.next_in = const_cast<Bytef*>(compressed.data());  // zlib's API is not const-correct
    z.stream.avail_in = static_cast<uInt>(compressed.size());
    z.stream.next_out = out.data();
    z.stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z.stream, Z_FINISH);
    if (result != Z_STREAM_END) {
        damaged(entry, result == Z_BUF_ERROR && z.stream.avail_out == 0
                           ? "inflates to more than its stated size of " + std::to_string(out.size()) + " bytes"
                           : "does not inflate (its data is not a whole zlib stream)");
    }
    if (z.stream.total_out != out.size()) {
        damaged(entry, "inflates to " + std::to_string(z.stream.total_out) + " bytes, not its stated " +
                           std::to_string(out.size()));
    }
    return out;
}

}  // namespace pst::ndb
