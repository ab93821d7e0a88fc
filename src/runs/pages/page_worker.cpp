#include "runs/pages/page_worker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <chrono>

PageWorker::~PageWorker() {
    // Normally the worker is long gone. If the page goes while it runs (the program ends), the
    // worker may be waiting on an update: deliver those, which now do nothing, until it ends.
    m_abandoned = true;
    while (!m_finished.load()) {
        QCoreApplication::sendPostedEvents(m_page, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_thread.joinable()) m_thread.join();
}

void PageWorker::Start(std::function<void()> work) {
    if (m_thread.joinable()) m_thread.join();
    m_finished = false;
    m_thread = std::thread([this, work = std::move(work)] {
        work();
        m_finished = true;
    });
}

void PageWorker::RunOnUiThread(const std::function<void()>& update) {
    if (m_abandoned.load()) return;
    QMetaObject::invokeMethod(
        m_page,
        [this, &update] {
            if (!m_abandoned.load()) update();
        },
        Qt::BlockingQueuedConnection);
}
