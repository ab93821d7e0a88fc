#pragma once
// What the NDB walks learn of the file and the later checks need: the header, the BBT entries,
// the NBT entries and every range of the file a structure occupies. It grows with the blocks and
// nodes of the file, a few dozen bytes each, and holds no text until a problem is reported.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "pst/ndb/file_reader.h"
#include "pst/ndb/header.h"
#include "pst/ndb/types.h"
#include "pst/check/block_table.h"
#include "pst/check/problems.h"

namespace pst::check {

// A range of the file some structure occupies: a B-tree page, a block or an allocation map page.
struct UsedRange {
    enum class Kind : std::uint8_t { NodePage, BlockPage, Block, MapPage };
    std::uint64_t ib = 0;
    std::uint32_t size = 0;
    Kind kind = Kind::Block;
    std::uint8_t mapType = 0;  // map pages: their page type
    std::uint64_t id = 0;      // pages and blocks: their BID

    // "page 0x12 at offset 0x4400 (node B-tree)", "block 0x1A4", "AMap page"
    std::string what() const;
};

// "AMap", "PMap", "FMap", "FPMap" or "density list", by page type.
const char* mapPageName(std::uint8_t type);

struct FileLayout {
    const ndb::FileReader& file;
    ndb::Header header;
    Problems& problems;

    BlockTable blocks;                            // the BBT, by bidKey
    std::set<ndb::Bid> unusableBlocks;           // BBT entries already reported as impossible
    std::deque<ndb::NodeEntry> nodes;             // the NBT, in key order (grown without copies)
    std::set<ndb::Nid> damagedNodes;              // nodes whose blocks failed their checks
    std::deque<UsedRange> pages;                  // B-tree pages
    std::uint64_t maxPageBid = 0;

    bool unicode() const { return header.unicode; }
    // How far structures may reach: the end the header names, or the file's end when shorter.
    std::uint64_t end() const { return header.fileEof < file.size() ? header.fileEof : file.size(); }
};

}  // namespace pst::check
