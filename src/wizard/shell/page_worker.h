#pragma once
// PageWorker: a page's worker thread and the one way its work reaches the page.
//
// Start() runs the work on a thread of its own. The work never touches a widget: it calls
// RunOnUiThread(update), which runs the update on the page's (user-interface) thread and waits
// until it has run, so updates keep their order and the work goes on only after the page
// changed. A page deleted while its work runs abandons it: updates still on their way do
// nothing, and the destructor delivers them while it waits for the work to end, then joins the
// thread.
//
// The page stops its work itself (its own running flag, cleared in its destructor), and declares
// its PageWorker after every member the work uses, so that the worker is destroyed first and
// waits while they still exist.
//
// Memory: one thread and one update at a time. Start() throws std::system_error when no thread
// can be started; the work must not throw.

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace wizard {

class PageWorker {
public:
    explicit PageWorker(QObject& page);
    ~PageWorker();
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // Runs `work` on a new thread; the work started before must have ended.
    void Start(std::function<void()> work);
    // From the work only: runs `update` on the page's thread and waits for it. Does nothing once
    // the page is being deleted.
    void RunOnUiThread(const std::function<void()>& update);

private:
    QObject& m_page;
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_finished{true};
    std::thread m_thread;
};

}  // namespace wizard
