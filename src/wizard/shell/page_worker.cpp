#include "wizard/shell/page_worker.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace wizard {

PageWorker::PageWorker(QObject& page) : m_page(page) {
    m_showTimer.setInterval(kShowEvery);
    QObject::connect(&m_showTimer, &QTimer::timeout, &m_page, [this] { OnShowTimer(); });
}

PageWorker::~PageWorker() {
    m_abandoned = true;
    m_showTimer.stop();
    // The work may be waiting on an update queued to the page: deliver those (they do nothing
    // now) until the work has ended.
    while (!m_finished.load()) {
        QCoreApplication::sendPostedEvents(&m_page, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_thread.joinable()) m_thread.join();
}

void PageWorker::Start(std::function<void()> work) {
    // The earlier work has ended (its last update is behind the page): only its thread is left.
    if (m_thread.joinable()) m_thread.join();
    m_finished = false;
    try {
        m_thread = std::thread([this, work = std::move(work)] {
            work();
            m_finished = true;
            // The work's last state shows now, not at the next tick. (The destructor joins this
            // thread, so the page is still there; a page deleted before the call comes drops it.)
            QMetaObject::invokeMethod(&m_page, [this] { OnShowTimer(); }, Qt::QueuedConnection);
        });
    } catch (...) {
        m_finished = true;  // no thread: nothing for the destructor to wait for
        throw;
    }
    m_showTimer.start();
}

void PageWorker::Post(std::function<void()> update) { Post(kNoKey, std::move(update)); }

void PageWorker::Post(int key, std::function<void()> update) {
    if (m_abandoned.load()) return;
    std::lock_guard lock(m_postedMutex);
    if (key != kNoKey) std::erase_if(m_posted, [key](const Posted& posted) { return posted.key == key; });
    m_posted.push_back({key, std::move(update)});
}

void PageWorker::RunOnUiThread(const std::function<void()>& update) {
    if (m_abandoned.load()) return;
    ++m_waits;
    QMetaObject::invokeMethod(
        &m_page, [this, &update] {
            if (m_abandoned.load()) return;
            ShowPosted();  // what the work showed before it asks comes first
            update();
        },
        Qt::BlockingQueuedConnection);
}

void PageWorker::ShowPosted() {
    // An update that runs a local event loop (a modal step) must not have the next round
    // overtake the rest of its own.
    if (m_showing) return;
    m_showing = true;
    std::vector<Posted> due;
    {
        std::lock_guard lock(m_postedMutex);
        due.swap(m_posted);
    }
    for (Posted& posted : due) {
        if (m_abandoned.load()) break;
        posted.update();
    }
    m_showing = false;
}

void PageWorker::OnShowTimer() {
    // Read before the round: once the work has ended, this round shows its last updates.
    const bool ended = m_finished.load();
    ShowPosted();
    if (ended) m_showTimer.stop();
}

}  // namespace wizard
