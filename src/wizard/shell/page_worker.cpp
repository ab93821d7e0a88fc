#include "wizard/shell/page_worker.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

namespace wizard {

PageWorker::PageWorker(QObject& page) : m_page(page) {}

PageWorker::~PageWorker() {
    m_abandoned = true;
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
        });
    } catch (...) {
        m_finished = true;  // no thread: nothing for the destructor to wait for
        throw;
    }
}

void PageWorker::RunOnUiThread(const std::function<void()>& update) {
    if (m_abandoned.load()) return;
    QMetaObject::invokeMethod(
        &m_page, [this, &update] {
            if (!m_abandoned.load()) update();
        },
        Qt::BlockingQueuedConnection);
}

}  // namespace wizard
