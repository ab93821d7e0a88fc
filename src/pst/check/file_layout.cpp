#include "pst/check/file_layout.h"

#include "pst/ndb/write_format.h"
#include "pst/util/little_endian.h"

namespace pst::check {

const char* mapPageName(std::uint8_t type) {
    switch (type) {
        case ndb::kPageAMap: return "AMap";
        case ndb::kPagePMap: return "PMap";
        case ndb::kPageFMap: return "FMap";
        case ndb::kPageFPMap: return "FPMap";
        default: return "density list";
    }
}

std::string UsedRange::what() const {
    using util::hex;
    switch (kind) {
        case Kind::NodePage: return "page " + hex(id) + " at offset " + hex(ib) + " (node B-tree)";
        case Kind::BlockPage: return "page " + hex(id) + " at offset " + hex(ib) + " (block B-tree)";
        case Kind::Block: return "block " + hex(id);
        case Kind::MapPage: return std::string(mapPageName(mapType)) + " page";
    }
    return {};
}

}  // namespace pst::check
