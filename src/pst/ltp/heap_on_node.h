#pragma once
// The heap-on-node (HN): a node's data blocks seen as a heap of small allocations named by HIDs.
// The first block carries the HN header; every block ends with a page map of its allocations.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "pst/ndb/node_database.h"

namespace pst::ltp {

using Hid = std::uint32_t;

// The client signatures an HN header names: what the heap holds.
inline constexpr std::uint8_t kClientTc = 0x7C;
inline constexpr std::uint8_t kClientBth = 0xB5;
inline constexpr std::uint8_t kClientPc = 0xBC;

// An HNID is either an HID (low five bits 0) or the NID of a subnode.
constexpr bool hnidIsHid(std::uint32_t hnid) { return (hnid & 0x1F) == 0; }

class HeapOnNode {
public:
    explicit HeapOnNode(const ndb::Node& node);  // throws pst::Error(Corrupt) with what/where

    const ndb::Node& node() const { return node_; }
    std::uint8_t clientSignature() const { return clientSig_; }
    Hid userRoot() const { return userRoot_; }

    // The bytes of an allocation; an HID of 0 gives an empty span. Throws Corrupt when the HID
    // names no allocation.
    std::span<const std::uint8_t> get(Hid hid) const;

    // A value named by an HNID: an allocation of this heap, or the whole data of a subnode.
    std::vector<std::uint8_t> readHnid(std::uint32_t hnid) const;
    // The size of what an HNID names, without reading a subnode's data (only its data tree).
    std::uint64_t hnidSize(std::uint32_t hnid) const;
    // The subnode an HNID that is no HID names; throws Corrupt when the node has no such subnode.
    ndb::Node subnodeOf(std::uint32_t hnid) const;
    // Whether the four stored bytes of a value whose type says nothing of its size are an HNID:
    // 0 (no value), an allocation of this heap or a subnode of its node. Otherwise they are
    // the value itself.
    bool isValueReference(std::uint32_t slot) const;

private:
    struct Block {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // shared with the block cache
        std::vector<std::uint16_t> starts;  // rgibAlloc: cAlloc + 1 offsets
    };
    // The pages read so far, shared by copies of the heap; each is looked up once. A plain
    // mutex, not std::call_once: glibc's once wakes possible waiters with a system call every
    // time, and a copy opens a heap for every item. A page once read is found without the lock.
    struct Pages {
        explicit Pages(std::size_t count) : blocks(count), ready(count) {}
        std::mutex mutex;
        std::vector<std::optional<Block>> blocks;  // never resized, so references stay valid
        std::vector<std::atomic<bool>> ready;      // blocks[i] is read and will not change
    };
    const Block& block(std::size_t i) const;
    std::optional<std::span<const std::uint8_t>> allocation(Hid hid) const;  // nullopt: none such
    Block loadBlock(std::size_t i) const;

    ndb::Node node_;
    bool largePages_ = false;  // the file's, asked for by every look-up
    std::uint8_t clientSig_ = 0;
    Hid userRoot_ = 0;
    std::shared_ptr<Pages> pages_;
};

}  // namespace pst::ltp
