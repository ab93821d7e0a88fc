// Takes the README's screenshots of the tree page, the date range page and the sender page
// when QUORAVEL_SCREENSHOT_DIR names a folder (run it under a real X server such as Xvfb for
// real fonts); otherwise it skips.

#include "wizard/shell/style.h"
#include "wizard/selection/date_range_page.h"
#include "wizard/selection/folder_tree_page.h"
#include "wizard/selection/sender_page.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QTableWidget>
#include <QtTest>

#include "support/screenshot.h"

using namespace wizard;
using namespace test_support;

// Each slot builds one page, brings it into a telling state and saves its picture; the source
// loaded in initTestCase() serves them together.
class SelectionScreenshots : public QObject {
    Q_OBJECT
    QString folder;
    ScriptedServices services;

    // A failing QVERIFY returns from this helper, not from the calling slot. Saving is the last
    // step of each slot, so nothing runs on a missing picture.
    void Save(QWidget& window, const char* name) { QVERIFY(test_support::SaveScreenshot(window, folder, name)); }

private slots:
    void initTestCase() {
        folder = StartScreenshots(services);
        // Skipping in initTestCase() skips the page slots as well, so an ordinary test run takes
        // no pictures.
        if (folder.isEmpty()) QSKIP("set QUORAVEL_SCREENSHOT_DIR to take the screenshots");
        LoadSource("aspose-source.pst");
    }

    void treePage() {
        COstrelPSTFileSplitOptionDlg page(nullptr);
        Save(page, "tree_page.png");
    }

    void datePage() {
        COstrelPSTSplitByDateRangeDlg page(nullptr);
        const auto add = [&](const char* start, const char* end) {
            const auto at = [](const char* text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss"); };
            page.control<QDateEdit>(1056)->setDate(at(start).date());
            page.control<QTimeEdit>(1086)->setTime(at(start).time());
            page.control<QDateEdit>(1057)->setDate(at(end).date());
            page.control<QTimeEdit>(1087)->setTime(at(end).time());
            // Calls the handler directly, after the four pickers are set, since it reads the range
            // from them.
            page.OnAdd();
        };
        add("2008-01-01 00:00:00", "2008-06-30 23:59:59");
        add("2009-03-15 09:00:00", "2009-03-15 17:30:00");
        // Picks the second range so that the picture shows a selected row.
        page.control<QTableWidget>(1059)->selectRow(1);
        Save(page, "date_page.png");
    }

    void senderPage() {
        COstrelSplitPSTSenderMailIdDlg page(nullptr);
        // The macro keeps handling events while it waits, which lets the worker's results reach
        // the page. isHidden() is used because isVisible() stays false for a control whose window
        // has not been shown.
        QTRY_VERIFY_WITH_TIMEOUT(!page.IsEnumerating() && !page.control(1023)->isHidden(), 20000);
        // Needs a third row, hence the wait above; the picture then has ticked and unticked rows.
        page.control<QTableWidget>(1068)->item(2, 0)->setCheckState(Qt::Unchecked);
        Save(page, "sender_page.png");
    }
};

// Supplies main(); the moc output must follow since the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(SelectionScreenshots)
#include "selection_screenshots_qtest.moc"
