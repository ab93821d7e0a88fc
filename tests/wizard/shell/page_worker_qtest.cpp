// A page's worker thread: posted updates reach the page's thread in order without the work
// waiting, the latest of each key standing for the ones before it; updates that need an answer
// come after everything posted before them while the work waits; and a page deleted in the middle
// of its work neither hangs nor runs an update any more.

#include "wizard/shell/page_worker.h"
#include "support/held_thread.h"

#include <QThread>
#include <QtTest>

#include <QStringList>

#include <atomic>
#include <chrono>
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

    // Lines are posted without a key (every one shows), a counter and a text under keys of their
    // own (only the latest shows), all while the page's thread handles no event.
    void postedUpdatesRunInOrderWithTheLatestOfEachKeyAndTheWorkNeverWaits() {
        QObject page;
        PageWorker worker(page);
        QStringList shown;
        bool allOnPageThread = true;
        auto show = [&](const QString& what) {
            shown << what;
            allOnPageThread = allOnPageThread && QThread::currentThread() == page.thread();
        };
        enum { kCounter, kText };
        worker.Start([&] {
            for (int i = 1; i <= 1000; ++i) {
                worker.Post(kCounter, [&, i] { show(QString("counter %1").arg(i)); });
                if (i % 400 == 0) worker.Post([&, i] { show(QString("line %1").arg(i)); });
                if (i == 999) worker.Post(kText, [&] { show("text"); });
            }
        });
        QVERIFY(test_support::HoldThreadUntil([&] { return worker.WorkEnded(); }, std::chrono::seconds(20)));
        QVERIFY(shown.isEmpty());
        QTRY_COMPARE(shown, (QStringList{"line 400", "line 800", "text", "counter 1000"}));
        QVERIFY(allOnPageThread);
        QCOMPARE(worker.Waits(), std::uint64_t(0));
    }

    // What the work posted before it asks is shown before the question, and not again after it.
    void anUpdateThatWaitsComesAfterWhatWasPostedBeforeIt() {
        QObject page;
        PageWorker worker(page);
        QStringList shown;
        std::atomic<bool> answered{false};
        worker.Start([&] {
            worker.Post(0, [&] { shown << "position 1"; });
            worker.Post(0, [&] { shown << "position 2"; });
            worker.Post([&] { shown << "line"; });
            worker.RunOnUiThread([&] { shown << "question"; });
            answered = true;
        });
        QTRY_VERIFY(answered.load());
        QTest::qWait(3 * static_cast<int>(PageWorker::kShowEvery.count()));
        QCOMPARE(shown, (QStringList{"position 2", "line", "question"}));
        QCOMPARE(worker.Waits(), std::uint64_t(1));
    }

    void aPageDeletedWithUpdatesPostedRunsNoneOfThem() {
        int updatesRun = 0;
        auto page = std::make_unique<QObject>();
        auto worker = std::make_unique<PageWorker>(*page);
        worker->Start([&] {
            worker->Post([&] { ++updatesRun; });
            worker->Post(0, [&] { ++updatesRun; });
        });
        QVERIFY(test_support::HoldThreadUntil([&] { return worker->WorkEnded(); }, std::chrono::seconds(20)));
        worker.reset();
        page.reset();
        QTest::qWait(3 * static_cast<int>(PageWorker::kShowEvery.count()));
        QCOMPARE(updatesRun, 0);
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
