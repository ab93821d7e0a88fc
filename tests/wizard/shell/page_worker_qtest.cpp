// A page's worker thread: updates reach the page's thread in order while the work waits, and a
// page deleted in the middle of its work neither hangs nor runs an update any more.

#include "wizard/shell/page_worker.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

using namespace wizard;

namespace {

// A page as the run pages build one: a running flag its work reads, cleared by the destructor,
// and the worker declared last.
class BusyPage : public QObject {
public:
    explicit BusyPage(std::atomic<int>& updatesRun) : m_updatesRun(updatesRun) {}
    ~BusyPage() override { running = false; }

    void StartEndlessWork() {
        worker.Start([this] {
            while (running) {
                forwarding = true;
                worker.RunOnUiThread([this] { ++m_updatesRun; });
            }
        });
    }

    std::atomic<bool> running{true};
    std::atomic<bool> forwarding{false};
    PageWorker worker{*this};

private:
    std::atomic<int>& m_updatesRun;
};

}  // namespace

class PageWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void updatesRunOnThePageThreadInOrderWhileTheWorkWaits() {
        QObject page;
        PageWorker worker(page);
        std::vector<int> seen;
        bool allOnPageThread = true;
        bool waitedForEach = true;
        std::atomic<int> worksEnded{0};
        auto work = [&] {
            const std::size_t before = seen.size();
            for (int i = 0; i < 3; ++i) {
                worker.RunOnUiThread([&, i] {
                    seen.push_back(i);
                    allOnPageThread = allOnPageThread && QThread::currentThread() == page.thread();
                });
                // The update has run by the time the call returns.
                waitedForEach = waitedForEach && seen.size() == before + static_cast<std::size_t>(i) + 1;
            }
            ++worksEnded;
        };
        worker.Start(work);
        QTRY_COMPARE(worksEnded.load(), 1);
        worker.Start(work);  // a page may start its work again once the first has ended
        QTRY_COMPARE(worksEnded.load(), 2);
        QCOMPARE(seen, (std::vector<int>{0, 1, 2, 0, 1, 2}));
        QVERIFY(allOnPageThread);
        QVERIFY(waitedForEach);
    }

    void aPageDeletedWhileItsWorkWaitsOnAnUpdateEndsItAndDropsTheUpdate() {
        for (int round = 0; round < 3; ++round) {
            std::atomic<int> updatesRun{0};
            auto page = std::make_unique<BusyPage>(updatesRun);
            page->StartEndlessWork();
            // No event is handled here, so the work's first update is still on its way.
            while (!page->forwarding) QThread::yieldCurrentThread();
            page.reset();  // must neither hang nor crash
            QCOMPARE(updatesRun.load(), 0);
        }
    }
};

QTEST_MAIN(PageWorkerTest)
#include "page_worker_qtest.moc"
