#pragma once
// For a test that acts while a worker is surely under way: a session factory whose sessions are
// handed out only once the test releases them (or, should the test never do so, after a
// deadline), so that a run or a sender scan waits at its start for as long as the test needs.

#include "store/contract.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class HeldSessions {
public:
    static constexpr std::chrono::seconds kDeadline{30};

    // For theApp().SetSessionFactory.
    auto Factory() const {
        return [released = m_released] {
            const auto deadline = std::chrono::steady_clock::now() + kDeadline;
            while (!released->load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return store::CreateSession();
        };
    }
    void Release() { *m_released = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_released = std::make_shared<std::atomic<bool>>(false);
};
