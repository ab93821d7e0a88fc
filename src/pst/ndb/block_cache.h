#pragma once
// A bounded least-recently-used cache of what the NDB reads (blocks checked and decoded, B-tree
// pages checked and parsed), so that B-tree pages and heaps are not read again for every item.
// Thread-safe.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace pst::ndb {

template <typename T>
class LruCache {
public:
    using Value = std::shared_ptr<const T>;

    explicit LruCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

    Value find(std::uint64_t key) {
        std::lock_guard lock(mutex_);
        auto found = index_.find(key);
        if (found == index_.end()) {
            ++misses_;
            return nullptr;
        }
        ++hits_;
        order_.splice(order_.begin(), order_, found->second);
        return found->second->value;
    }

    // `cost` is what the value takes in memory, counted against the capacity.
    void insert(std::uint64_t key, Value value, std::size_t cost) {
        std::lock_guard lock(mutex_);
        if (index_.count(key) != 0 || cost > capacity_) return;
        used_ += cost;
        order_.push_front({key, std::move(value), cost});
        index_[key] = order_.begin();
        while (used_ > capacity_) {
            used_ -= order_.back().cost;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
    }

    std::uint64_t hits() const {
        std::lock_guard lock(mutex_);
        return hits_;
    }
    std::uint64_t misses() const {
        std::lock_guard lock(mutex_);
        return misses_;
    }

private:
    struct Entry {
        std::uint64_t key;
        Value value;
        std::size_t cost;
    };

    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::uint64_t, typename std::list<Entry>::iterator> index_;
};

using BlockCache = LruCache<std::vector<std::uint8_t>>;

}  // namespace pst::ndb
