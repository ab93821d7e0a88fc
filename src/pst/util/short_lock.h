#pragma once
// A lock for sections of a few dozen instructions that two threads take often (the caches a
// copy and its read-ahead thread share). A waiter spins a little before it sleeps, and the
// holder wakes a sleeper only when there is one. A std::mutex sleeps at once: on a virtual
// machine the system calls of the sleep and of the wake-up cost a hundred times the section.
// Meets the standard's Lockable, so std::lock_guard takes it. It has a cache line of its own, so
// that a thread that takes it does not take the line of what another thread is working on.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pst::util {

class alignas(64) ShortLock {
public:
    void lock() {
        std::uint32_t free = 0;
        if (!state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire)) lockSlowly();
    }
    bool try_lock() {
        std::uint32_t free = 0;
        return state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire);
    }
    void unlock() {
        if (state_.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) {
            std::lock_guard sleep(sleepMutex_);
            woken_.notify_one();
        }
    }

private:
    static constexpr std::uint32_t kFree = 0;
    static constexpr std::uint32_t kHeld = 1;
    static constexpr std::uint32_t kHeldWithSleepers = 2;  // or held once there were some
    // About a microsecond: longer than the sections, shorter than a sleep and a wake-up.
    static constexpr int kSpins = 200;

    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    void lockSlowly() {
        for (int i = 0; i < kSpins; ++i) {
            pause();
            std::uint32_t free = 0;
            if (state_.load(std::memory_order_relaxed) == kFree &&
                state_.compare_exchange_weak(free, kHeld, std::memory_order_acquire))
                return;
        }
        // Marked and gone to sleep under sleepMutex_, which the holder takes to wake a sleeper:
        // no wake-up falls between the two. (Not std::atomic::wait, which in some C++ libraries
        // of Windows may miss a wake-up.)
        std::unique_lock sleep(sleepMutex_);
        while (state_.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree) woken_.wait(sleep);
    }

    std::atomic<std::uint32_t> state_{kFree};
    std::mutex sleepMutex_;
    std::condition_variable woken_;
};

}  // namespace pst::util
