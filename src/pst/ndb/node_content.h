#pragma once
// What a node holds before it is written: its data, block by block (a heap keeps its pages apart,
// a table its rows whole), and its subnodes, each again a node of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "pst/ndb/types.h"

namespace pst::ndb {

struct SubnodeContent;
class Node;

struct NodeContent {
    std::vector<std::vector<std::uint8_t>> blocks;  // each at most one block's data
    std::vector<SubnodeContent> subnodes;
};

struct SubnodeContent {
    Nid nid = 0;
    NodeContent content;
    // Set instead of `content`: a node of another file whose data is taken block for block as
    // that file stores it (a large value copied between stores of two formats).
    std::shared_ptr<const Node> storedData = nullptr;
};

// The blocks a written node refers to: its data (block or XBLOCK tree) and its subnode tree
// (0 when it has none).
struct NodeRefs {
    Bid dataBid = 0;
    Bid subnodeBid = 0;
};

}  // namespace pst::ndb
