#include "pst/util/short_lock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace pst::util {
namespace {

// More threads than this machine has cores, each taking the lock often and now and then holding
// it long enough for the others to give up spinning and sleep: no increment is lost (one thread
// at a time inside), and every sleeper is woken (the test ends).
TEST(ShortLock, LetsOneThreadInAtATimeAndWakesEverySleeper) {
    ShortLock lock;
    std::uint64_t count = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 50000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard guard(lock);
                const std::uint64_t seen = count;
                if (i % 5000 == t) std::this_thread::sleep_for(std::chrono::microseconds(200));
                count = seen + 1;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(count, std::uint64_t{kThreads} * kRounds);
    EXPECT_TRUE(lock.try_lock());
    EXPECT_FALSE(lock.try_lock());
    lock.unlock();
}

}  // namespace
}  // namespace pst::util
