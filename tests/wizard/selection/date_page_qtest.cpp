// The date range page: pickers, Add and Remove with their messages, and the rows the date run
// reads through the split job.

#include "wizard/selection/date_range_page.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"
#include "support/time_zone.h"

#include <QDateTimeEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>
#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace wizard;
using namespace test_support;

namespace {

// The texts are compared whole with what the page raises, so a change of wording in the page has
// to be made here too.
const QString kOrderMessage =
    "Please enter proper date time range. Start date time cannot be greater or equal to End datetime.";
const QString kDuplicateMessage =
    "Selected time range is already present in the list, please select another time range.";

// Sets a date and a time picker from "yyyy-MM-dd HH:mm:ss", field by field: a local time that
// the clocks skip is set as it is written, as a user can pick it.
void Pick(COstrelPSTSplitByDateRangeDlg& page, int dateId, int timeId, const QString& text) {
    // Characters 0 to 9 hold the date and 11 onward the time: "2026-03-29 02:30:00" gives
    // 2026-03-29 and 02:30:00. No QDateTime is formed on the way, as that could move a skipped
    // hour to another one.
    page.control<QDateEdit>(dateId)->setDate(QDate::fromString(text.left(10), "yyyy-MM-dd"));
    page.control<QTimeEdit>(timeId)->setTime(QTime::fromString(text.mid(11), "HH:mm:ss"));
}

// Parsed as local time, so the seconds since 1970 taken from it depend on the zone in force; the
// callers run under the UTC set in initTestCase().
QDateTime At(const char* text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss"); }

// Joins the two cells of each row in the order shown. item() gives null for a cell without an
// item, so this relies on the page filling both columns.
QStringList Rows(COstrelPSTSplitByDateRangeDlg& page) {
    auto* list = page.control<QTableWidget>(1059);
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) rows << list->item(row, 0)->text() + " | " + list->item(row, 1)->text();
    return rows;
}

}  // namespace

// Drives the page through its control ids: 1056 and 1086 pick the start, 1057 and 1087 the end,
// 1060 adds, 1061 removes, 1059 is the list and 1020 is Next. Results are read from three places:
// the scripted notices, the table and the range list that the global job points at.
class DatePageTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    std::unique_ptr<StandInPage> parent;

    // The caller owns the page. As a local of the test it is destroyed before cleanup() deletes
    // the parent it was given.
    std::unique_ptr<COstrelPSTSplitByDateRangeDlg> OpenDatePage() {
        auto page = std::make_unique<COstrelPSTSplitByDateRangeDlg>(parent.get());
        page->show();
        return page;
    }
    // Clicks the real button, so its connection is tested along with the check. The click is
    // handled before mouseClick returns, and the callers can look at notices and rows at once.
    void Add(COstrelPSTSplitByDateRangeDlg& page, const char* start, const char* end) {
        Pick(page, 1056, 1086, start);
        Pick(page, 1057, 1087, end);
        QTest::mouseClick(page.control(1060), Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        // Texts in English month names and times in UTC, whatever the machine says.
        setenv("TZ", "UTC", 1);
        // setenv changes just the environment; tzset makes the C library read TZ again.
        tzset();
        std::setlocale(LC_TIME, "C");
        RegisterStandIn(175);
    }
    // Fresh services drop the notices of the test before, which the exact comparisons of the
    // notice list depend on.
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        parent = std::make_unique<StandInPage>(nullptr, 164);
    }
    // The parent goes first, while the services are still set; after that the application no
    // longer points at this object's member.
    void cleanup() {
        parent.reset();
        theApp().SetServices(nullptr);
    }

    void pickersStartAtNowWithA24HourClock() {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const auto page = OpenDatePage();
        // Both date pickers are checked with the time picker that belongs to them. The start
        // already lies one second back and loses another here, so the shown time may be up to two
        // seconds early or one second late, which leaves room for dropped milliseconds.
        for (auto [date, time] : {std::pair{1056, 1086}, std::pair{1057, 1087}}) {
            const QDateTime shown(page->control<QDateEdit>(date)->date(), page->control<QTimeEdit>(time)->time());
            QVERIFY(shown >= before.addSecs(-1) && shown <= QDateTime::currentDateTime().addSecs(1));
            // In Qt's formats "HH" is the hour from 00 to 23 even where AM/PM is shown.
            QVERIFY(page->control<QTimeEdit>(time)->displayFormat().startsWith("HH"));
        }
        QVERIFY(page->control<QDateEdit>(1056)->displayFormat().contains("yyyy"));
        QCOMPARE(page->control<QTableWidget>(1059)->rowCount(), 0);
    }

    void addChecksOrderAndRepeatsButAcceptsOverlaps() {
        const auto page = OpenDatePage();
        Add(*page, "2024-03-01 10:00:00", "2024-03-01 10:00:00");  // equal to the second
        QCOMPARE(services.notices, QStringList{kOrderMessage});
        Add(*page, "2024-03-01 11:00:00", "2024-03-01 10:00:00");  // reversed
        Add(*page, "2024-03-01 10:00:00", "2024-03-01 10:00:01");  // one second apart
        Add(*page, "2024-03-01 10:00:00", "2024-03-01 10:00:01");  // the same again
        Add(*page, "2024-03-01 10:00:00", "2024-03-01 13:30:00");  // same start, other end
        Add(*page, "2024-03-01 12:30:00", "2024-03-02 00:00:00");  // overlapping
        // Of the six clicks the first two fail on order and the fourth is a repeat; the third,
        // fifth and sixth become rows. A repeat means that both start and end are equal: the fifth
        // shares its start with the third and is still taken.
        QCOMPARE(services.notices, (QStringList{kOrderMessage, kOrderMessage, kDuplicateMessage}));
        QCOMPARE(Rows(*page), (QStringList{
                                  "March 01, 2024 10:00:00 | March 01, 2024 10:00:01",
                                  "March 01, 2024 10:00:00 | March 01, 2024 13:30:00",
                                  "March 01, 2024 12:30:00 | March 02, 2024 00:00:00",
                              }));
        // The split job reaches the same rows as time values.
        const std::vector<runs::DateRange>* ranges = theApp().m_job.m_pDateRangeList;
        // QVERIFY leaves the test on failure, so the lines below do not follow a null pointer.
        QVERIFY(ranges != nullptr);
        QCOMPARE(ranges->size(), std::size_t(3));
        // In UTC the second row runs from 1709287200 to 1709299800, which is 3.5 hours or 12600
        // seconds.
        QCOMPARE((*ranges)[1].start, At("2024-03-01 10:00:00").toSecsSinceEpoch());
        QCOMPARE((*ranges)[1].end, At("2024-03-01 13:30:00").toSecsSinceEpoch());
    }

    // Under UTC the first start is second -1, just before the epoch, and the second end is one
    // second past the last accepted time. The first click tests the lower limit on the start, the
    // second the upper limit on the end.
    void anUnrepresentableDateIsRefused() {
        const auto page = OpenDatePage();
        Add(*page, "1969-12-31 23:59:59", "2024-01-01 00:00:00");
        Add(*page, "2024-01-01 00:00:00", "3001-01-01 00:00:00");
        QCOMPARE(services.notices.size(), 2);
        QVERIFY(services.notices.first().contains("1970"));
        QCOMPARE(page->control<QTableWidget>(1059)->rowCount(), 0);
        // The table and the job's list must stay in step, so a refusal has to leave both
        // untouched.
        QVERIFY(theApp().m_job.m_pDateRangeList->empty());
    }

    // Local times the clocks skip or repeat are refused with the reason, and the limits are named
    // as the local clock shows them (Berlin: UTC+1 in winter, UTC+2 in summer).
    void localTimesThatDoNotExistOrExistTwiceAreRefusedWithTheReason_data() {
        // The column names must match the QFETCH names in the test function, which runs once per
        // row added here.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("notice");  // empty: the range is added
        // The tail shared by the start and the end case; the rows put the picker's name and the
        // chosen time in front of it.
        const QString skipped = " does not exist in this time zone: the clocks skip that hour when daylight "
                                "saving time begins. Please choose another time.";
        const QString twice = " happens twice in this time zone: the clocks repeat that hour when daylight "
                              "saving time ends. Please choose a time outside that hour.";
        // On this day the clocks go from 01:59:59 straight to 03:00:00, so 02:30:00 is inside the
        // gap. The end is valid, and the notice has to name the start.
        QTest::newRow("start in the skipped hour")
            << "2026-03-29 02:30:00" << "2026-03-29 03:10:00" << "The start date and time March 29, 2026 02:30:00" + skipped;
        // 02:00:00 is the first skipped second, which tests the lower edge of the gap.
        QTest::newRow("end in the skipped hour")
            << "2026-03-29 01:00:00" << "2026-03-29 02:00:00" << "The end date and time March 29, 2026 02:00:00" + skipped;
        // On this day 02:00:00 to 02:59:59 passes twice, first at UTC+2 and then at UTC+1, so
        // 02:30:00 could mean two instants.
        QTest::newRow("start in the repeated hour")
            << "2026-10-25 02:30:00" << "2026-10-25 05:00:00" << "The start date and time October 25, 2026 02:30:00" + twice;
        // 02:59:59 is the last repeated second, the upper edge of that hour.
        QTest::newRow("end in the repeated hour")
            << "2026-10-25 00:00:00" << "2026-10-25 02:59:59" << "The end date and time October 25, 2026 02:59:59" + twice;
        // The nearest valid times on both sides of the gap. They read an hour apart but are one
        // second apart in real time: 00:59:59 and 01:00:00 UTC.
        QTest::newRow("around the skipped hour") << "2026-03-29 01:59:59" << "2026-03-29 03:00:00" << "";
        // Here the times read 3601 seconds apart, while 7201 seconds pass between them, from
        // 23:59:59 UTC to 02:00:00 UTC.
        QTest::newRow("around the repeated hour") << "2026-10-25 01:59:59" << "2026-10-25 03:00:00" << "";
        // Second 0 is 01:00:00 in Berlin, and 23:59:59 UTC on December 31, 3000 is 00:59:59 there
        // on the next day. The limits are fixed instants, so their local texts move with the zone.
        const QString limits = "The date and time cannot be used: choose a date and time from January 01, 1970 "
                               "01:00:00 to January 01, 3001 00:59:59.";
        // 00:30:00 in Berlin is 23:30:00 UTC on the day before, or second -1800.
        QTest::newRow("before the first local second") << "1970-01-01 00:30:00" << "2024-01-01 00:00:00" << limits;
        QTest::newRow("the first local second") << "1970-01-01 01:00:00" << "2024-01-01 00:00:00" << "";
        QTest::newRow("after the last local second") << "2024-01-01 00:00:00" << "3001-01-01 01:00:00" << limits;
    }
    void localTimesThatDoNotExistOrExistTwiceAreRefusedWithTheReason() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, notice);
        // Set before the page is opened, so that the page works in Berlin time from the start; as
        // the later local, the page is also destroyed first.
        InZone berlin("Europe/Berlin");
        const auto page = OpenDatePage();
        Add(*page, qPrintable(start), qPrintable(end));
        // A notice and a new row exclude each other: one of the two is expected, not both.
        QCOMPARE(services.notices, notice.isEmpty() ? QStringList{} : QStringList{notice});
        QCOMPARE(page->control<QTableWidget>(1059)->rowCount(), notice.isEmpty() ? 1 : 0);
    }

    void removeNeedsRowsAndASelectionAndKeepsTheOrder() {
        const auto page = OpenDatePage();
        auto* list = page->control<QTableWidget>(1059);
        QTest::mouseClick(page->control(1061), Qt::LeftButton);
        QCOMPARE(services.notices, QStringList{"No item is present in the list to remove."});
        Add(*page, "2024-05-01 00:00:00", "2024-05-01 01:00:00");
        Add(*page, "2024-05-02 00:00:00", "2024-05-02 01:00:00");
        Add(*page, "2024-05-03 00:00:00", "2024-05-03 01:00:00");
        // Three rows are there but none is picked, as adding a row does not select it. This is a
        // different message from the one for an empty list.
        QTest::mouseClick(page->control(1061), Qt::LeftButton);
        QCOMPARE(services.notices.last(), QString("Please select item in the list to remove."));
        list->selectRow(1);
        // Index 1 is May 2. Once it is gone, May 3 moves from index 2 to index 1 in the table and
        // in the job's list alike.
        QTest::mouseClick(page->control(1061), Qt::LeftButton);
        QCOMPARE(Rows(*page), (QStringList{"May 01, 2024 00:00:00 | May 01, 2024 01:00:00",
                                           "May 03, 2024 00:00:00 | May 03, 2024 01:00:00"}));
        const auto& ranges = *theApp().m_job.m_pDateRangeList;
        QCOMPARE(ranges.size(), std::size_t(2));
        QCOMPARE(ranges[1].start, At("2024-05-03 00:00:00").toSecsSinceEpoch());
        // The removed row was the one picked; a second Remove asks for a new pick.
        QTest::mouseClick(page->control(1061), Qt::LeftButton);
        QCOMPARE(services.notices.last(), QString("Please select item in the list to remove."));
        QCOMPARE(list->rowCount(), 2);
    }

    void nextWithNoRowsOpensTheDestinationPage() {
        const auto page = OpenDatePage();
        // An empty list does not hold Next back: no notice is raised and the page gives way to the
        // next one.
        QTest::mouseClick(page->control(1020), Qt::LeftButton);
        auto* destination = dynamic_cast<StandInPage*>(page->destinationPage());
        QVERIFY(destination != nullptr);
        QCOMPARE(destination->dialog, 175);
        QVERIFY(!page->isVisible());
        QVERIFY(services.notices.isEmpty());
    }

    void theSplitJobNeverPointsAtAPageThatIsGone() {
        auto first = OpenDatePage();
        // Addresses are compared, not contents: the job looks straight into the page's own list,
        // so rows added later are seen without copying.
        QCOMPARE(theApp().m_job.m_pDateRangeList, &first->rangeList().ranges());
        // The list dies with its page, so the pointer has to be cleared by then or the job would
        // read freed memory.
        first.reset();
        QVERIFY(theApp().m_job.m_pDateRangeList == nullptr);
        // A new page starts with an empty list of its own.
        const auto second = OpenDatePage();
        QVERIFY(theApp().m_job.m_pDateRangeList != nullptr);
        QVERIFY(theApp().m_job.m_pDateRangeList->empty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(DatePageTest)
#include "date_page_qtest.moc"
