#include "pst/ndb/block_cache.h"

#include <gtest/gtest.h>

#include <list>
#include <random>

namespace pst::ndb {
namespace {

// The cache's rule kept the plain way: a list in order of use, searched from the front.
class ListModel {
public:
    explicit ListModel(std::size_t capacity) : capacity_(capacity) {}

    const int* find(std::uint64_t key) {
        for (auto it = order_.begin(); it != order_.end(); ++it) {
            if (it->key != key) continue;
            order_.splice(order_.begin(), order_, it);
            return &order_.front().value;
        }
        return nullptr;
    }
    void insert(std::uint64_t key, int value, std::size_t cost) {
        if (cost > capacity_) return;
        for (const auto& e : order_) {
            if (e.key == key) return;
        }
        order_.push_front({key, value, cost});
        used_ += cost;
        while (used_ > capacity_) {
            used_ -= order_.back().cost;
            order_.pop_back();
        }
    }

private:
    struct Entry {
        std::uint64_t key;
        int value;
        std::size_t cost;
    };
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::list<Entry> order_;
};

// Random look-ups and insertions over keys that collide in the table (BIDs step by 4, page keys
// carry their type in the top byte), with costs that evict one entry or many: the cache finds
// and forgets exactly what the plain list does, while its table grows and entries move up.
TEST(LruCache, KeepsAndEvictsWhatAListInOrderOfUseWould) {
    for (const std::size_t capacity : {std::size_t{40}, std::size_t{1000}, std::size_t{20000}}) {
        LruCache<int> cache(capacity);
        ListModel model(capacity);
        std::mt19937_64 random(capacity);
        std::uint64_t hits = 0;
        for (int i = 0; i < 200000; ++i) {
            std::uint64_t key = 4 * (random() % 3000);
            if (random() % 3 == 0) key ^= std::uint64_t{0x81} << 56;
            if (random() % 2 == 0) {
                const auto got = cache.find(key);
                const int* want = model.find(key);
                ASSERT_EQ(got != nullptr, want != nullptr) << "capacity " << capacity << ", step " << i;
                if (got) {
                    ASSERT_EQ(*got, *want);
                    ++hits;
                }
            } else {
                const auto value = static_cast<int>(random() % 1000000);
                const std::size_t cost = 1 + random() % (random() % 10 == 0 ? capacity + 10 : 30);
                cache.insert(key, std::make_shared<const int>(value), cost);
                model.insert(key, value, cost);
            }
        }
        EXPECT_EQ(cache.hits(), hits);
        EXPECT_GT(hits, 0u);
    }
}

}  // namespace
}  // namespace pst::ndb
