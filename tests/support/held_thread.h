#pragma once
// Holds the calling thread (in a page test, the user-interface thread) without handling a single
// event until `done` answers true or `limit` has passed; answers whether `done` came true. A
// worker that waited for that thread meanwhile would wait until the limit.

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

inline bool HoldThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test_support
