#pragma once
// A bounded least-recently-used cache of what the NDB reads (blocks checked and decoded, B-tree
// pages checked and parsed), so that B-tree pages and heaps are not read again for every item.
// Thread-safe: a copy and its read-ahead thread look pages up at once.
//
// A copy looks blocks and pages up several times per item, mostly missing: the entries lie in
// one array, linked in order of use by their indexes, and are found through an open-addressed
// table of power-of-two size. Nothing is allocated per entry and no look-up divides, which a
// node-based hash map with a list did on every call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pst/util/short_lock.h"

namespace pst::ndb {

template <typename T>
class LruCache {
public:
    using Value = std::shared_ptr<const T>;

    explicit LruCache(std::size_t capacityBytes) : capacity_(capacityBytes) { slots_.assign(kFirstSlots, kNone); }

    Value find(std::uint64_t key) {
        std::lock_guard lock(lock_);
        const std::uint32_t at = slots_[slotOf(key)];
        if (at == kNone) {
            ++misses_;
            return nullptr;
        }
        ++hits_;
        unlink(at);
        pushFront(at);
        return entries_[at].value;
    }

    // `cost` is what the value takes in memory, counted against the capacity.
    void insert(std::uint64_t key, Value value, std::size_t cost) {
        std::lock_guard lock(lock_);
        if (cost > capacity_ || slots_[slotOf(key)] != kNone) return;
        while (used_ + cost > capacity_) evict(tail_);
        std::uint32_t at;
        if (!free_.empty()) {
            at = free_.back();
            free_.pop_back();
        } else {
            at = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
        }
        entries_[at].key = key;
        entries_[at].value = std::move(value);
        entries_[at].cost = cost;
        used_ += cost;
        pushFront(at);
        if (2 * (entries_.size() - free_.size()) > slots_.size()) grow();  // at most half full, so probes stay short
        slots_[slotOf(key)] = at;
    }

    std::uint64_t hits() const {
        std::lock_guard lock(lock_);
        return hits_;
    }
    std::uint64_t misses() const {
        std::lock_guard lock(lock_);
        return misses_;
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    static constexpr std::size_t kFirstSlots = 256;

    struct Entry {
        std::uint64_t key = 0;
        Value value;
        std::size_t cost = 0;
        std::uint32_t newer = kNone;
        std::uint32_t older = kNone;
    };

    std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    // The slot that holds `key`, or the empty slot where it would go.
    std::size_t slotOf(std::uint64_t key) const {
        std::size_t slot = home(key);
        while (slots_[slot] != kNone && entries_[slots_[slot]].key != key) slot = (slot + 1) & (slots_.size() - 1);
        return slot;
    }

    void pushFront(std::uint32_t at) {
        entries_[at].newer = kNone;
        entries_[at].older = head_;
        if (head_ != kNone) entries_[head_].newer = at;
        head_ = at;
        if (tail_ == kNone) tail_ = at;
    }
    void unlink(std::uint32_t at) {
        Entry& e = entries_[at];
        (e.newer != kNone ? entries_[e.newer].older : head_) = e.older;
        (e.older != kNone ? entries_[e.older].newer : tail_) = e.newer;
    }

    void evict(std::uint32_t at) {
        unlink(at);
        removeSlot(slotOf(entries_[at].key));
        used_ -= entries_[at].cost;
        entries_[at].value.reset();
        free_.push_back(at);
    }
    // Empties a slot of the linear-probing table and moves up the entries after it that would
    // no longer be found past the gap.
    void removeSlot(std::size_t gap) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = gap;
        for (;;) {
            slot = (slot + 1) & mask;
            if (slots_[slot] == kNone) break;
            const std::size_t want = home(entries_[slots_[slot]].key);
            // The entry may fill the gap when its home does not lie cyclically in (gap, slot].
            if (((slot - want) & mask) >= ((slot - gap) & mask)) {
                slots_[gap] = slots_[slot];
                gap = slot;
            }
        }
        slots_[gap] = kNone;
    }
    void grow() {
        std::vector<std::uint32_t> old(slots_.size() * 2, kNone);
        old.swap(slots_);
        for (const std::uint32_t at : old) {
            if (at != kNone) slots_[slotOf(entries_[at].key)] = at;
        }
    }

    mutable util::ShortLock lock_;  // held for a look-up or an insertion only
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;   // entries evicted, for reuse
    std::vector<std::uint32_t> slots_;  // entry indexes by key hash; kNone where empty
    std::uint32_t head_ = kNone;        // most recently used
    std::uint32_t tail_ = kNone;        // least recently used
};

}  // namespace pst::ndb
