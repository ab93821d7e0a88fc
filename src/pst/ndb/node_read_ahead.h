#pragma once
// Reads, on a thread of its own, the blocks of the nodes a copy is about to take from a list
// (a folder's messages, in the order the copy takes them): each node's data blocks, its subnode
// tree and every subnode's, down, checked and kept in the node database's caches. The copy then
// finds them there and spends its own time on parsing and writing while the other processor
// reads. What the thread cannot read it leaves: the copy reads it again and reports it.
//
// The thread starts at the first reached() and keeps a few nodes (at most kNodesAhead, and at
// most kBytesAhead of data) ahead of the copy, so that what it reads is still cached when the
// copy comes to it. It is woken when the copy has taken about half of what it read, not at
// every node. A reader that copies nothing never starts it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pst/ndb/node_database.h"

namespace pst::ndb {

class NodeReadAhead {
public:
    static constexpr std::size_t kNodesAhead = 16;
    static constexpr std::uint64_t kBytesAhead = 4u << 20;   // within the stored-block cache

    NodeReadAhead(std::shared_ptr<const NodeDatabase> db, std::shared_ptr<const std::vector<Nid>> nodes);
    ~NodeReadAhead();  // stops the thread and waits for it
    NodeReadAhead(const NodeReadAhead&) = delete;
    NodeReadAhead& operator=(const NodeReadAhead&) = delete;

    // The copy is taking the node at `position` (from 0) of the list: read it and the ones after.
    void reached(std::size_t position);

private:
    struct Read {
        std::size_t position;
        std::uint64_t bytes;
    };

    void run();
    // Whether the thread may read the node at next_ (the lock held).
    bool mayRead() const;
    std::uint64_t readNode(Nid nid) const;  // the bytes read, or so far when it stopped

    std::shared_ptr<const NodeDatabase> db_;
    std::shared_ptr<const std::vector<Nid>> nodes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::size_t reached_ = 0;   // the copy's position
    std::size_t next_ = 0;      // the next node to read
    std::size_t wakeAt_ = 0;    // a waiting thread is woken when the copy gets here
    std::deque<Read> ahead_;    // what was read for the nodes from the copy's position on
    std::uint64_t aheadBytes_ = 0;
    bool waiting_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pst::ndb
