#include "pst/check/header_check.h"

#include <algorithm>
#include <vector>

#include "pst/error.h"
#include "pst/util/little_endian.h"

namespace pst::check {

using util::hex;

std::optional<ndb::Header> checkHeader(const ndb::FileReader& file, Problems& problems) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(ndb::kHeaderReadSize, file.size())));
    ndb::Header header;
    try {
        file.read(0, bytes);
        header = ndb::parseHeader(bytes);
    } catch (const Error& error) {
        problems.error("header: " + withoutPreamble(error.what()));
        return std::nullopt;
    }
    if (header.fileEof > file.size()) {
        problems.error("header: the file is " + std::to_string(file.size()) + " bytes long but its header says " +
                       std::to_string(header.fileEof) + " (the file is cut short)");
    } else if (header.fileEof < file.size()) {
        problems.warning("header: the file has " + std::to_string(file.size() - header.fileEof) +
                         " bytes past the end its header names (" + hex(header.fileEof) + ")");
    }
    if (header.amapValid > 2) {
        problems.error("header: the allocation map state " + hex(header.amapValid) + " is not a known value");
    }
    return header;
}

void checkHeaderCounters(const FileLayout& layout) {
    // Bit 0 of a BID is a flag and bit 1 marks internal blocks: block BIDs step by 4.
    ndb::Bid maxBlock = 0;
    for (const auto& entry : layout.blocks) maxBlock = std::max(maxBlock, ndb::bidKey(entry.bid) & ~ndb::Bid{3});
    if (!layout.blocks.empty() && layout.header.nextBid <= maxBlock) {
        layout.problems.error("header: the next block id " + hex(layout.header.nextBid) +
                              " is not past block " + hex(maxBlock) + ", which is in use");
    }
    if (!layout.pages.empty() && layout.header.nextPageBid <= layout.maxPageBid) {
        layout.problems.error("header: the next page id " + hex(layout.header.nextPageBid) +
                              " is not past page " + hex(layout.maxPageBid) + ", which is in use");
    }
}

}  // namespace pst::check
