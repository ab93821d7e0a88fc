#include "pst/ndb/node_read_ahead.h"

#include <algorithm>
#include <unordered_set>

namespace pst::ndb {

NodeReadAhead::NodeReadAhead(std::shared_ptr<const NodeDatabase> db, std::shared_ptr<const std::vector<Nid>> nodes)
    : db_(std::move(db)), nodes_(std::move(nodes)) {}

NodeReadAhead::~NodeReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void NodeReadAhead::reached(std::size_t position) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        reached_ = position;
        // The node the copy has come to is read too: the copy has only read its properties
        // yet, and takes its subnodes' data last.
        next_ = std::max(next_, position);
        while (!ahead_.empty() && ahead_.front().position < position) {
            aheadBytes_ -= ahead_.front().bytes;
            ahead_.pop_front();
        }
        wake = waiting_ && position >= wakeAt_;
    }
    if (wake) wake_.notify_one();
}

bool NodeReadAhead::mayRead() const {
    return next_ < nodes_->size() && next_ <= reached_ + kNodesAhead && aheadBytes_ < kBytesAhead;
}

void NodeReadAhead::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!mayRead() && !stopping_) {
            // Woken once the copy has taken about half of what lies ahead of it.
            wakeAt_ = ahead_.empty() ? reached_ + 1 : ahead_[ahead_.size() / 2].position;
            waiting_ = true;
            wake_.wait(lock, [this] { return stopping_ || mayRead(); });
            waiting_ = false;
        }
        if (stopping_) return;
        const std::size_t position = next_++;
        lock.unlock();
        std::uint64_t bytes = 0;
        try {
            bytes = readNode((*nodes_)[position]);
        } catch (...) {
            // Left for the copy, which reads it again and says what is wrong.
        }
        lock.lock();
        if (position >= reached_) {
            ahead_.push_back({position, bytes});
            aheadBytes_ += bytes;
        }
    }
}

// The node's tree in the order a copy takes it, which is the order writers lay it out: the
// node's data, then each subnode with its own subnodes. A subnode tree is followed once (a
// damaged file may name one twice), and the reading stops at kBytesAhead.
std::uint64_t NodeReadAhead::readNode(Nid nid) const {
    const auto node = db_->findNode(nid);
    if (!node) return 0;
    std::vector<Node> pending{*node};
    std::unordered_set<Bid> seen;
    std::uint64_t bytes = 0;
    while (!pending.empty() && bytes < kBytesAhead) {
        const Node next = std::move(pending.back());
        pending.pop_back();
        for (const Bid bid : next.dataBlockIds()) {
            if (bytes >= kBytesAhead) return bytes;
            bytes += db_->readAhead(bid);
        }
        if (next.subnodeBid() == 0 || !seen.insert(bidKey(next.subnodeBid())).second) continue;
        const auto& subnodes = next.subnodes();
        pending.insert(pending.end(), subnodes.rbegin(), subnodes.rend());
    }
    return bytes;
}

}  // namespace pst::ndb
