#include "pst/ndb/node_prefetch.h"

#include <system_error>

#include "pst/ndb/read_ahead_ring.h"

namespace pst::ndb {

namespace {
// How far ahead of the reader the thread reads; it is woken again once the reader has come half
// of the way, so that it wakes once for every few nodes rather than for each.
constexpr std::size_t kNodesAhead = 64;
// And no further than half of what the read-ahead keeps, so that what it reads stays there until
// the reader comes to it.
constexpr std::uint64_t kBytesAhead = ReadAheadRing::kBytes / 2;
}  // namespace

NodePrefetch::NodePrefetch(ReadNode readNode) : readNode_(std::move(readNode)) {}

NodePrefetch::~NodePrefetch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void NodePrefetch::follow(std::shared_ptr<const std::vector<Nid>> order, std::size_t position) {
    std::unique_lock lock(mutex_);
    // Only a reader that starts at the front or steps on by one walks in order; after a jump
    // the thread waits for the next step before it reads ahead again.
    const bool inOrder = order == order_ ? position == readerAt_ + 1 : position == 0;
    const bool newWalk = order != order_ || !inOrder;
    if (newWalk) {
        ++walk_;
        ahead_.clear();
        bytesAhead_ = 0;
    }
    if (newWalk || next_ <= position) {
        order_ = std::move(order);
        next_ = position + 1;
    }
    readerAt_ = position;
    inOrder_ = inOrder;
    while (!ahead_.empty() && ahead_.front().position <= position) {
        bytesAhead_ -= ahead_.front().bytes;
        ahead_.pop_front();
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return;  // no thread to be had: the reader reads for itself
        }
    }
    if (idle_ && hasWork() && next_ <= readerAt_ + kNodesAhead / 2) {
        lock.unlock();
        changed_.notify_one();
    }
}

bool NodePrefetch::hasWork() const {
    return inOrder_ && next_ < order_->size() && next_ <= readerAt_ + kNodesAhead && bytesAhead_ < kBytesAhead;
}

void NodePrefetch::run() {
    threadId_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_ = true;
        changed_.wait(lock, [this] { return stopping_ || hasWork(); });
        idle_ = false;
        if (stopping_) return;
        const std::size_t position = next_++;
        const std::uint64_t walk = walk_;
        const Nid nid = (*order_)[position];
        lock.unlock();
        std::uint64_t bytes = 0;
        try {
            bytes = readNode_(nid);
        } catch (...) {
            // Left to the reader: its own read of the node reports what is wrong.
        }
        lock.lock();
        if (walk == walk_ && position > readerAt_) {
            ahead_.push_back({position, bytes});
            bytesAhead_ += bytes;
        }
    }
}

}  // namespace pst::ndb
