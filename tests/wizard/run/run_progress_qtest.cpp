// The run pages post their progress without waiting for the user-interface thread: with that
// thread held from "Split PST file" on, a run of every rule over a store of many items goes
// through to its completion step, the one place where its worker waits; when the step comes the
// page has shown the run's final state (the last item's line, every bar at its end).

#include "run_page_fixture.h"
#include "wizard/run/destination_page.h"
#include "wizard/run/size_page.h"
#include "wizard/shell/completion_step.h"
#include "support/held_thread.h"
#include "support/many_items_store.h"
#include "support/scratch_folder.h"

#include <QFileInfo>
#include <chrono>
#include <map>

using namespace wizard;
using namespace test_support;
using namespace run_page_test;

namespace {

constexpr int kFolders = 3;
constexpr int kRounds = 5;
constexpr std::uint64_t kItems = kFolders * kRounds * 16;
constexpr auto kRunLimit = std::chrono::seconds(60);

}  // namespace

class RunProgressTest : public RunPageTest {
    Q_OBJECT
    ScratchFolder scratch;
    std::string store;

    // The page of `mode` (owned by `owner`), ready to split the store into the scratch
    // destination.
    SplitRunPage* OpenPage(runs::SplitMode mode, std::unique_ptr<WizardPage>& owner) {
        SplitRunPage* page = nullptr;
        if (mode == runs::kSplitBySize) {
            theApp().m_job.m_strSourceSize = std::to_string(QFileInfo(QString::fromStdString(store)).size());
            auto sizePage = std::make_unique<COstrelSplitPSTBySizeDlg>(parent.get());
            sizePage->control<QLineEdit>(1018)->setText("5");
            page = sizePage.get();
            owner = std::move(sizePage);
        } else {
            auto destinationPage = std::make_unique<COstrelPSTSplitDesPathDlg>(parent.get());
            page = destinationPage.get();
            owner = std::move(destinationPage);
        }
        page->control<QLineEdit>(1081)->setText(Destination());
        page->show();
        return page;
    }

private slots:
    void initTestCase() {
        StartTestCase();
        store = WriteManyItemStore(scratch, kFolders, kRounds);
    }
    void cleanup() {
        EndTest();
        RegisterWizardPages();  // the completion dialog again
    }

    void eachRuleRunsWithoutWaitingAndEndsShowingItsLastItem_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("itemLine");
        QTest::addColumn<QList<int>>("bars");
        QTest::newRow("size") << int(runs::kSplitBySize) << 1106 << QList<int>{1093};
        QTest::newRow("date ranges") << int(runs::kSplitByDate) << 1108 << QList<int>{1093, 1107};
        QTest::newRow("senders") << int(runs::kSplitBySender) << 1108 << QList<int>{1093, 1107};
        QTest::newRow("single PST") << int(runs::kSplitSinglePst) << 1108 << QList<int>{1093, 1107};
        QTest::newRow("separate PSTs") << int(runs::kSplitSeparatePsts) << 1108 << QList<int>{1093, 1107};
        // Every item is of 2011: one output, so no bar over the outputs.
        QTest::newRow("one per year") << int(runs::kSplitByYear) << 1108 << QList<int>{1107};
    }
    void eachRuleRunsWithoutWaitingAndEndsShowingItsLastItem() {
        QFETCH(int, mode);
        QFETCH(int, itemLine);
        QFETCH(QList<int>, bars);
        StartTest(static_cast<runs::SplitMode>(mode), store);
        const std::vector<runs::DateRange> everything{{0, 4102444800}};  // 1970 to 2100
        theApp().m_job.m_pDateRangeList = &everything;
        theApp().m_job.m_arrSelectedSenderAddresses = {"saqib.razzaq@xp.local"};  // every item's sender
        std::unique_ptr<WizardPage> owner;
        SplitRunPage* page = OpenPage(static_cast<runs::SplitMode>(mode), owner);
        theApp().m_job.m_pDateRangeList = nullptr;

        // Each bar's last position while it was shown, against its end.
        std::map<int, QPair<int, int>> lastShown;
        for (int id : bars) {
            auto* bar = page->control<QProgressBar>(id);
            connect(bar, &QProgressBar::valueChanged, this, [&lastShown, bar, id](int value) {
                if (bar->isVisible()) lastShown[id] = {value, bar->maximum()};
            });
        }
        std::uint64_t waitsAtTheStep = 0;
        std::uint64_t copied = 0;
        QString lineAtTheStep;
        SetCompletionStep([&](QWidget*, const runs::RunReport& report) {
            waitsAtTheStep = page->worker().Waits();
            copied = report.itemsCopied;
            lineAtTheStep = page->control<QLabel>(itemLine)->text();
        });

        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        QVERIFY2(HoldThreadUntil([&] { return page->worker().Waits() > 0; }, kRunLimit),
                 "the run did not come to its completion step while the page handled no event");
        QTRY_VERIFY_WITH_TIMEOUT(mainPage->isVisible(), 10000);
        QCOMPARE(waitsAtTheStep, std::uint64_t(1));  // the completion step was the first wait
        QCOMPARE(copied, kItems);
        QVERIFY2(lineAtTheStep.startsWith(QString("Saving email %1 from %1: ").arg(kRounds * 16)), qPrintable(lineAtTheStep));
        for (int id : bars) {
            QVERIFY2(lastShown.count(id) == 1, qPrintable(QString::number(id)));
            QCOMPARE(lastShown[id].first, lastShown[id].second);
        }
        QVERIFY(services.notices.isEmpty());
    }
};

QTEST_MAIN(RunProgressTest)
#include "run_progress_qtest.moc"
