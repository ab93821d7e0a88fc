#pragma once
// PageWorker: a page's worker thread and the ways its work reaches the page.
//
// Start() runs the work on a thread of its own. The work never touches a widget: it hands the
// page updates, which run on the page's (user-interface) thread, in two ways:
//
// - Post(update) for progress: the work goes on at once. The page runs what was posted at most
//   every kShowEvery, in the order it was posted, so the work runs at its own speed and not at
//   the speed of the page's repaints. An update posted under a key stands for the latest state of
//   one thing the page shows (a line, a bar): it replaces the update of that key still waiting,
//   which it follows in the queue, so a thousand items in between show as their last one. Each
//   key's update must set the same things on the page whatever its values; then what the page
//   shows after a round is what it would show after every update one by one.
// - RunOnUiThread(update) for what needs an answer (a question, a message box, the completion
//   step): it runs `update` after everything posted before it and waits until it has run.
//
// A page deleted while its work runs abandons it: updates still on their way do nothing, and the
// destructor delivers waiting ones while it waits for the work to end, then joins the thread.
//
// The page stops its work itself (its own running flag, cleared in its destructor), and declares
// its PageWorker after every member the work uses, so that the worker is destroyed first and
// waits while they still exist.
//
// Memory: one thread, and the updates posted since the last round (one per key, plus every
// update posted without one). Start() throws std::system_error when no thread can be started; the
// work must not throw.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace wizard {

class PageWorker {
public:
    static constexpr std::chrono::milliseconds kShowEvery{30};

    explicit PageWorker(QObject& page);
    ~PageWorker();
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // Runs `work` on a new thread; the work started before must have ended. On the page's thread.
    void Start(std::function<void()> work);

    // From the work only: queues `update` for the page's thread and returns at once. Every update
    // posted without a key runs; of those posted with the same key only the latest.
    void Post(std::function<void()> update);
    void Post(int key, std::function<void()> update);

    // From the work only: runs what was posted, then `update`, on the page's thread and waits for
    // it. Does nothing once the page is being deleted.
    void RunOnUiThread(const std::function<void()>& update);

    // How often the work has waited for the page's thread so far, and whether it has ended.
    std::uint64_t Waits() const { return m_waits.load(); }
    bool WorkEnded() const { return m_finished.load(); }

private:
    static constexpr int kNoKey = -1;
    struct Posted {
        int key;
        std::function<void()> update;
    };

    // On the page's thread: runs what was posted so far.
    void ShowPosted();
    void OnShowTimer();

    QObject& m_page;
    QTimer m_showTimer;  // runs while work runs, and until its last update was shown
    std::mutex m_postedMutex;
    std::vector<Posted> m_posted;  // under m_postedMutex
    bool m_showing = false;        // page's thread only: a round of updates is running
    std::atomic<std::uint64_t> m_waits{0};
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_finished{true};
    std::thread m_thread;
};

}  // namespace wizard
