#pragma once
// PageWorker: the one worker thread of a page, and the way back from it to the page.
//
// The worker never touches a widget. It hands each update to RunOnUiThread, which runs it on the
// user-interface thread and waits until it is done, so updates keep their order and the worker
// goes on only after the page shows what it was told.
//
// Deleting the PageWorker (with its page) abandons the worker: updates still to come do nothing,
// and the destructor delivers the ones already waiting until the thread has ended. The page must
// first tell its work to stop (clear its running flag), or the destructor waits for the whole of it.

#include <atomic>
#include <functional>
#include <thread>

class QObject;

class PageWorker {
public:
    // Updates run in the thread of `page` (the user-interface thread) and only while it exists.
    explicit PageWorker(QObject* page) : m_page(page) {}
    ~PageWorker();
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // Starts `work` on a new thread; a worker that ended before is joined first.
    void Start(std::function<void()> work);
    // From the worker: runs `update` on the user-interface thread and returns when it is done.
    void RunOnUiThread(const std::function<void()>& update);

private:
    QObject* m_page;
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_finished{true};
    std::thread m_thread;
};
