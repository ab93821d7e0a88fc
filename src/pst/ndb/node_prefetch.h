#pragma once
// Reads the blocks of the nodes a reader is about to open, on a thread of its own. A copy opens a
// folder's messages one after the other; this way it finds each message's blocks in memory rather
// than waiting on a system call for them, and the file's reading moves to the other core. Only a
// hint: a node it cannot find or read is left to the reader, whose own reads report what is wrong.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pst/ndb/types.h"

namespace pst::ndb {

class NodePrefetch {
public:
    // Reads what the reader will want of a node; returns how many bytes that took. Called on the
    // prefetching thread; what it throws is ignored.
    using ReadNode = std::function<std::uint64_t(Nid nid)>;

    explicit NodePrefetch(ReadNode readNode);
    ~NodePrefetch();  // waits for the read in progress
    NodePrefetch(const NodePrefetch&) = delete;
    NodePrefetch& operator=(const NodePrefetch&) = delete;

    // The reader opens the nodes `order` lists one after the other and is at `position` now:
    // the next few are read ahead.
    void follow(std::shared_ptr<const std::vector<Nid>> order, std::size_t position);
    // Whether the caller is the prefetching thread.
    bool isItsThread() const { return std::this_thread::get_id() == threadId_.load(std::memory_order_relaxed); }

private:
    void run();
    bool hasWork() const;  // under the lock

    const ReadNode readNode_;
    std::atomic<std::thread::id> threadId_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const std::vector<Nid>> order_;
    std::size_t readerAt_ = 0;  // the position the reader is at
    std::size_t next_ = 0;      // the next position to read ahead
    bool inOrder_ = false;      // the reader's last step was in order
    std::uint64_t walk_ = 0;    // counts the walks the reader started (a new list, or a jump)
    struct Ahead {
        std::size_t position = 0;
        std::uint64_t bytes = 0;
    };
    std::deque<Ahead> ahead_;  // what was read for the positions past the reader's
    std::uint64_t bytesAhead_ = 0;
    bool idle_ = false;  // the thread waits for work
    bool stopping_ = false;
    std::thread thread_;  // started by the first follow()
};

}  // namespace pst::ndb
