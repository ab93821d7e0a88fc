#pragma once
// Holds a worker at a known item: the sessions Factory() makes read items as the engine's do,
// but the thread that reads item number `holdAt` (counting every item read through any of them)
// waits there until Release(), so that a page test can act while a run or an enumeration stands
// at that item. A gate never released lets go after a minute, and when it goes.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "support/faulty_session.h"

namespace test_support {

class ItemGate {
public:
    explicit ItemGate(int holdAt) : m_state(std::make_shared<State>()) {
        m_plan->operation = "ItemAt";
        m_plan->watch = [state = m_state, holdAt](int call) {
            if (call != holdAt) return;
            std::unique_lock lock(state->mutex);
            state->reached = true;
            state->changed.notify_all();
            state->changed.wait_for(lock, std::chrono::minutes(1), [&] { return state->released; });
        };
    }
    ~ItemGate() { Release(); }
    ItemGate(const ItemGate&) = delete;
    ItemGate& operator=(const ItemGate&) = delete;

    std::function<std::unique_ptr<store::Session>()> Factory() const {
        return [plan = m_plan] { return std::make_unique<FaultySession>(plan); };
    }
    // Whether a worker has come to the item (and waits there until released).
    bool Reached() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->reached;
    }
    void Release() {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
    };
    std::shared_ptr<State> m_state;
    Plan m_plan = std::make_shared<FaultPlan>();
};

}  // namespace test_support
