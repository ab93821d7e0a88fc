// The sender page: the enumeration of the real source on its worker thread, the list it fills,
// Stop, the header check box and Next.

#include "wizard/selection/check_box_header.h"
#include "wizard/selection/sender_page.h"
#include "wizard/shell/elided_cells.h"
#include "wizard/shell/elided_label.h"
#include "support/held_sessions.h"
#include "support/held_thread.h"
#include "support/item_gate.h"
#include "support/many_items_store.h"
#include "support/modal_driver.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

using namespace wizard;
using namespace test_support;

namespace {

// Raised when the user tries to close, go on or go back during the scan.
const QString kWaitMessage = "Please wait while process is running";

// Gives name, address and tick state in one text per row, so that a single comparison covers
// content, order and check boxes. The check box belongs to the item in column 0.
QStringList Rows(COstrelSplitPSTSenderMailIdDlg& page) {
    auto* list = page.control<QTableWidget>(1068);
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        rows << QString("%1|%2|%3")
                    .arg(list->item(row, 0)->text(), list->item(row, 1)->text(),
                         list->item(row, 0)->checkState() == Qt::Checked ? "ticked" : "unticked");
    return rows;
}

void ClickHeaderCheckBox(COstrelSplitPSTSenderMailIdDlg& page) {
    QHeaderView* header = page.control<QTableWidget>(1068)->horizontalHeader();
    // Clicks 12 pixels right of the first column's left edge, at half height, where the check box
    // is drawn. The viewport is the target because a header view gets its mouse events there.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 12, header->height() / 2));
}

// Reads what Next has stored in the job, in stored order, as opposed to what the page shows.
QStringList SelectedAddresses() {
    QStringList addresses;
    for (const auto& address : theApp().m_job.m_arrSelectedSenderAddresses) addresses << QString::fromStdString(address);
    return addresses;
}

}  // namespace

// The scan starts as the page opens and runs on a worker thread, while rows reach the list through
// the page's event loop. Tests therefore set up source, session factory and answers before opening
// the page, and wait with macros that handle events. To act at an exact point of the scan they
// hook the list's rowsInserted signal.
class SenderPageTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    std::unique_ptr<StandInPage> parent;

    // The caller owns the page, and as a local it is gone before cleanup() deletes its parent.
    std::unique_ptr<COstrelSplitPSTSenderMailIdDlg> OpenSenderPage() {
        auto page = std::make_unique<COstrelSplitPSTSenderMailIdDlg>(parent.get());
        page->show();
        return page;
    }
    static void WaitForTheEnd(COstrelSplitPSTSenderMailIdDlg& page) {
        // Control 1023 is Next, which appears when the scan is over. The macro handles events for
        // up to 20 seconds; merely sleeping would keep the rows from arriving.
        QTRY_VERIFY_WITH_TIMEOUT(page.control(1023)->isVisible(), 20000);
        QVERIFY(!page.IsEnumerating());
    }

private slots:
    void initTestCase() { RegisterStandIn(175); }
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        // An empty factory drops the holding one that an earlier test may have set.
        theApp().SetSessionFactory({});
        LoadSource("aspose-source.pst");
        // A mark that shows whether Next has written the list: it must survive a refused Next and
        // be gone after an accepted one.
        theApp().m_job.m_arrSelectedSenderAddresses = {"left over"};
        parent = std::make_unique<StandInPage>(nullptr, 164);
    }
    // Parent first, then the services and the factory, so that nothing set for one test is left in
    // the application for the next.
    void cleanup() {
        parent.reset();
        theApp().SetServices(nullptr);
        theApp().SetSessionFactory({});
    }

    void listsEachDistinctSenderTickedAndFreesThePageOnlyAtTheEnd() {
        const auto page = OpenSenderPage();
        // Busy from the first moment: nothing can leave the page while the worker runs.
        QVERIFY(page->IsEnumerating());
        // isHidden() tells that the control itself was hidden, whatever the state of its window.
        QVERIFY(page->control(1023)->isHidden());
        QVERIFY(page->control(1019)->isVisible());
        for (int id : {2, 1020, 1022}) QVERIFY(!page->control(id)->isEnabled());
        // The progress bar appears with the second distinct sender, not before.
        QList<bool> barShownAtRow;
        // The signal comes while a row is being put in, so each entry records the bar's state at
        // that very row.
        connect(page->control<QTableWidget>(1068)->model(), &QAbstractItemModel::rowsInserted, this,
                [&] { barShownAtRow << page->control(1093)->isVisible(); });

        WaitForTheEnd(*page);
        // The three rows share one address and differ in name, so a sender counts as distinct by
        // name and address together.
        QCOMPARE(Rows(*page), (QStringList{"Saqib Razzaq|saqib.razzaq@xp.local|ticked",
                                           "Microsoft Office Outlook|saqib.razzaq@xp.local|ticked",
                                           "Microsoft Outlook|saqib.razzaq@xp.local|ticked"}));
        QCOMPARE(barShownAtRow, (QList<bool>{false, true, true}));
        QVERIFY(page->header()->isChecked());
        // The label is hidden by now but keeps its last text, which is how the final percentage
        // can be read.
        QCOMPARE(page->control<QLabel>(1120)->text(), QString("100.00%"));
        for (int id : {1019, 1093, 1120, 1116}) QVERIFY(page->control(id)->isHidden());
        for (int id : {2, 1020, 1022}) QVERIFY(page->control(id)->isEnabled());
        QVERIFY(services.notices.isEmpty());
    }

    void aPartOfTheSourceNeverReachesAHundredPercent() {
        // The percentage is measured against the whole source: 1 of 16 items is 6.25, and the scan
        // ends there.
        theApp().m_job.m_arrSelectedFolders = {R"(\\Outlook\Calendar)"};  // 1 item of 16
        const auto page = OpenSenderPage();
        WaitForTheEnd(*page);
        QCOMPARE(page->control<QLabel>(1120)->text(), QString("6.25%"));
        QCOMPARE(Rows(*page), QStringList{"Saqib Razzaq|saqib.razzaq@xp.local|ticked"});
        QVERIFY(page->control(1093)->isHidden());
    }

    void aSingleSenderOfAnotherSample() {
        LoadSource("javalibpst-dist-list.pst");
        const auto page = OpenSenderPage();
        bool barEverShown = false;
        // The flag is kept once set, so a bar that came and went between two rows would still be
        // noticed. With one sender there is no second row to bring it up.
        connect(page->control<QTableWidget>(1068)->model(), &QAbstractItemModel::rowsInserted, this,
                [&] { barEverShown = barEverShown || page->control(1093)->isVisible(); });
        WaitForTheEnd(*page);
        QCOMPARE(Rows(*page), QStringList{"Unknown|Unknown|ticked"});
        QVERIFY(!barEverShown);
    }

    // Folders without senders end with a note on the status line, not a bare empty list.
    void anEmptyStoreSaysThatNoSenderWasFound() {
        // Replaces the source loaded by init(); this has to happen before the page opens, as
        // opening starts the scan.
        LoadSource("outlookpstrs-Empty.pst");
        const auto page = OpenSenderPage();
        WaitForTheEnd(*page);
        QCOMPARE(page->control<QTableWidget>(1068)->rowCount(), 0);
        QVERIFY(page->control(1116)->isVisible());
        QCOMPARE(page->control<QLabel>(1116)->text(), QString("No sender email address was found in the selected folders."));
    }

    void stopKeepsTheRowsFoundAndNextWorksWithThem() {
        // Declared before the page, so it outlives the page and the worker that may be waiting on
        // it.
        ItemGate gate(2);
        theApp().SetSessionFactory(gate.Factory());
        // The scripted Yes to the question that Stop asks.
        services.answers = {true};
        const auto page = OpenSenderPage();
        auto* list = page->control<QTableWidget>(1068);
        // While the worker holds at the second item, the page shows the first row; the user tries
        // to leave, then stops, and the worker finishes the item in hand (of the same sender).
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            // Acts at the first row alone; later insertions must not repeat the clicks.
            if (list->rowCount() != 1) return;
            QVERIFY(gate.Reached());
            QTest::mouseClick(page->control(1067), Qt::LeftButton);  // the caption close button
            page->OnNext();
            page->OnBack();
            QTest::mouseClick(page->control(1019), Qt::LeftButton);
            // Released last, so that the request to stop is in place before the worker moves on.
            // Released earlier, the scan could find more senders first and the single row expected
            // below would not be certain.
            gate.Release();
        }, Qt::DirectConnection);
        WaitForTheEnd(*page);
        // One message each for the close button, Next and Back, and none for Stop, which asks its
        // question instead.
        QCOMPARE(services.notices, (QStringList{kWaitMessage, kWaitMessage, kWaitMessage}));
        QCOMPARE(services.questions.size(), 1);
        QCOMPARE(services.questions[0].text, QString("Are you sure to stop the enumeration of Sender Email Addresses."));
        QCOMPARE(services.questions[0].icon, Services::Icon::Information);
        // The item that the worker still finishes has the same sender as the first, so it adds no
        // second row.
        QCOMPARE(Rows(*page), QStringList{"Saqib Razzaq|saqib.razzaq@xp.local|ticked"});
        QVERIFY(page->isVisible());

        QTest::mouseClick(page->control(1023), Qt::LeftButton);
        // The stopped scan's row is stored in place of the "left over" mark, so a partial list is
        // enough to go on.
        QCOMPARE(SelectedAddresses(), QStringList{"saqib.razzaq@xp.local"});
        QVERIFY(dynamic_cast<StandInPage*>(page->destinationPage()) != nullptr);
    }

    void stopAnsweredNoGoesOn() {
        services.answers = {false};
        const auto page = OpenSenderPage();
        auto* list = page->control<QTableWidget>(1068);
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            // Stop is pressed at the first row only, which accounts for the single question; with
            // No as the answer the scan goes on to the full three rows.
            if (list->rowCount() == 1) page->OnStop();
        });
        WaitForTheEnd(*page);
        QCOMPARE(services.questions.size(), 1);
        QCOMPARE(list->rowCount(), 3);
    }

    void nextTakesOnlyTheTickedRowsAndRefusesWhenNoneIs() {
        const auto page = OpenSenderPage();
        WaitForTheEnd(*page);
        // The rows start out ticked and so does the header, so one click clears them.
        ClickHeaderCheckBox(*page);  // untick every row
        QVERIFY(!page->header()->isChecked());
        QCOMPARE(page->TickedAddresses(), QStringList{});
        QTest::mouseClick(page->control(1023), Qt::LeftButton);
        QCOMPARE(services.notices, QStringList{"Please select item from the list to continue the split process."});
        // The mark from init() is still there: a refused Next must not touch the job's list.
        QCOMPARE(SelectedAddresses(), QStringList{"left over"});
        QVERIFY(page->destinationPage() == nullptr);

        auto* list = page->control<QTableWidget>(1068);
        // One ticked row among three: Next must take this one and leave the others.
        list->item(1, 0)->setCheckState(Qt::Checked);
        QTest::mouseClick(page->control(1023), Qt::LeftButton);
        QCOMPARE(SelectedAddresses(), QStringList{"saqib.razzaq@xp.local"});

        // Back from the destination page, tick all again by the header, Next once more.
        page->show();
        // With one row of three ticked the header itself is unticked, so this click ticks all rows
        // instead of clearing them.
        ClickHeaderCheckBox(*page);
        QVERIFY(page->header()->isChecked());
        QTest::mouseClick(page->control(1023), Qt::LeftButton);
        // Three entries although the addresses are equal: the list takes one per ticked row and
        // does not merge repeats.
        QCOMPARE(SelectedAddresses().size(), 3);
    }

    void aSourceThatCannotBeOpenedEndsQuietlyAndFreesThePage() {
        // Changes the path after init() has loaded a good source, so the failure comes when the
        // page's own scan opens the file.
        theApp().m_job.m_strSourcePath = SamplePath("aspose-bad-header-crc.pst");
        const auto page = OpenSenderPage();
        WaitForTheEnd(*page);
        QCOMPARE(page->control<QTableWidget>(1068)->rowCount(), 0);
        QVERIFY(services.notices.isEmpty());
        // With no rows the header must not claim that everything is ticked.
        QVERIFY(!page->header()->isChecked());
        QTest::mouseClick(page->control(1022), Qt::LeftButton);  // Back now works
        QVERIFY(parent->isVisible());
    }

    // With the user-interface thread held from the page's opening on, the scan of a store of
    // many items runs to its end; the page then shows every sender and the last item visited.
    void theScanNeverWaitsForThePage() {
        // Declared before the page, so the folder that holds the store outlives the scan reading
        // it.
        ScratchFolder scratch;
        LoadSourceAt(WriteManyItemStore(scratch, 3, 5));
        const auto page = OpenSenderPage();
        // The page's thread handles no event in here, for up to 60 seconds. A worker that waited
        // for the page to take a result would wait for good, so reaching the end shows that it
        // hands results over without blocking.
        QVERIFY2(HoldThreadUntil([&] { return page->worker().WorkEnded(); }, std::chrono::seconds(60)),
                 "the scan did not end while the page handled no event");
        // Ending is not enough: the worker's own counter must show that it did not wait even once.
        QCOMPARE(page->worker().Waits(), std::uint64_t(0));
        // From here on events are handled again, and what the worker left behind is brought into
        // the list and labels.
        WaitForTheEnd(*page);
        QCOMPARE(Rows(*page), (QStringList{"Saqib Razzaq|saqib.razzaq@xp.local|ticked",
                                           "Microsoft Office Outlook|saqib.razzaq@xp.local|ticked",
                                           "Microsoft Outlook|saqib.razzaq@xp.local|ticked"}));
        QCOMPARE(page->control<QLabel>(1120)->text(), QString("100.00%"));
        // The status line keeps the last item's subject, so the final update was not lost while
        // the page stood still.
        QVERIFY(page->control<QLabel>(1116)->text().startsWith("Please wait while sub: "));
    }

    // Close during the scan raises the wait message; the scan's end closes it, as nothing is left
    // to wait for.
    void theWaitMessageGoesWhenTheScanEnds() {
        // Declared before the page and handed over before it opens, so that the scan is still held
        // when the close button is clicked.
        HeldSessions held;
        theApp().SetSessionFactory(held.Factory());
        theApp().SetServices(nullptr);  // the desktop's own message boxes
        const auto page = OpenSenderPage();
        // The sessions are released while the box is up, so the scan can end under it; the box
        // must then go without a click, within 20 seconds.
        const RaisedBox wait = ClickRaisingBox(page->control(1067), [&] { held.Release(); }, 20000);
        QCOMPARE(wait.text, kWaitMessage);
        QVERIFY(wait.closedByItself);
        QVERIFY(!page->IsEnumerating());
        // The close request did not cut the scan short: the three senders are there.
        QCOMPARE(page->control<QTableWidget>(1068)->rowCount(), 3);
    }

    // A long name or address stays on its one line, cut in the middle with both ends in sight,
    // and shows whole as tool tip; so does the status line with a long subject.
    void longSendersAndSubjectsStayOnOneLine() {
        const auto page = OpenSenderPage();
        WaitForTheEnd(*page);
        auto* list = page->control<QTableWidget>(1068);
        QVERIFY(!list->wordWrap());
        auto* cells = qobject_cast<ElidedCells*>(list->itemDelegate());
        QVERIFY(cells != nullptr);
        // 22 + 4 * 28 + 11 = 145 characters, meant to be far wider than the column so that the
        // text has to be cut.
        const QString address = "first.name.of.someone." + QString("with-a-long-department-name.").repeated(4) + "example.org";
        list->item(0, 1)->setText(address);
        // Asks the delegate for the text as drawn, since the item itself keeps the full address.
        // QChar 0x2026 is the ellipsis that marks the cut.
        const QString shown = cells->shownText(list->model()->index(0, 1));
        QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith("first.") && shown.endsWith(".org"), qPrintable(shown));
        const QPoint middle = list->visualRect(list->model()->index(0, 1)).center();
        // A tool tip normally waits for the mouse to rest, so the event is sent by hand. It takes
        // the position twice, within the viewport to find the cell and on the screen to place the
        // tip.
        QHelpEvent hover(QEvent::ToolTip, middle, list->viewport()->mapToGlobal(middle));
        QApplication::sendEvent(list->viewport(), &hover);
        QCOMPARE(QToolTip::text(), address);
        QVERIFY(qobject_cast<ElidedLabel*>(page->control(1116)) != nullptr);
    }

    void deletingThePageWhileItRunsStopsTheWorker() {
        // Repeated because the point that the worker has reached when the page is deleted differs
        // from run to run. One round of events is handled first, so the deletion can also meet
        // results on their way to the page.
        for (int i = 0; i < 3; ++i) {
            auto page = OpenSenderPage();
            QCoreApplication::processEvents();
            page.reset();  // must neither hang nor crash
        }
    }
};

// Supplies main() with a QApplication; the moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(SenderPageTest)
#include "sender_page_qtest.moc"
