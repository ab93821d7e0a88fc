// The date range page: pickers, Add and Remove with their messages, and the rows the date run
// reads through the split job.

#include "selection/date_range_page.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"

#include <QDateTimeEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>
#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace test_support;

namespace {

const QString kOrderMessage =
    "Please enter proper date time range. Start date time cannot be greater or equal to End datetime.";
const QString kDuplicateMessage =
    "Selected time range is already present in the list, please select another time range.";

void Pick(COstrelPSTSplitByDateRangeDlg& page, const QDateTime& start, const QDateTime& end) {
    page.control<QDateEdit>(1056)->setDate(start.date());
    page.control<QTimeEdit>(1086)->setTime(start.time());
    page.control<QDateEdit>(1057)->setDate(end.date());
    page.control<QTimeEdit>(1087)->setTime(end.time());
}

QDateTime At(const char* text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss"); }

QStringList Rows(COstrelPSTSplitByDateRangeDlg& page) {
    auto* list = page.control<QTableWidget>(1059);
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) rows << list->item(row, 0)->text() + " | " + list->item(row, 1)->text();
    return rows;
}

}  // namespace

class DatePageTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    std::unique_ptr<StandInPage> parent;

    std::unique_ptr<COstrelPSTSplitByDateRangeDlg> OpenDatePage() {
        auto page = std::make_unique<COstrelPSTSplitByDateRangeDlg>(parent.get());
        page->show();
        return page;
    }
    void Add(COstrelPSTSplitByDateRangeDlg& page, const char* start, const char* end) {
        Pick(page, At(start), At(end));
        QTest::mouseClick(page.control(1060), Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        // Texts in English month names and times in UTC, whatever the machine says.
        setenv("TZ", "UTC", 1);
        tzset();
        std::setlocale(LC_TIME, "C");
        RegisterStandIn(175);
    }
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        parent = std::make_unique<StandInPage>(nullptr, 164);
    }
    void cleanup() {
        parent.reset();
        theApp().SetServices(nullptr);
    }

    void pickersStartAtNowWithA24HourClock() {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const auto page = OpenDatePage();
        for (auto [date, time] : {std::pair{1056, 1086}, std::pair{1057, 1087}}) {
            const QDateTime shown(page->control<QDateEdit>(date)->date(), page->control<QTimeEdit>(time)->time());
            QVERIFY(shown >= before.addSecs(-1) && shown <= QDateTime::currentDateTime().addSecs(1));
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
        QCOMPARE(services.notices, (QStringList{kOrderMessage, kOrderMessage, kDuplicateMessage}));
        QCOMPARE(Rows(*page), (QStringList{
                                  "March 01, 2024 10:00:00 | March 01, 2024 10:00:01",
                                  "March 01, 2024 10:00:00 | March 01, 2024 13:30:00",
                                  "March 01, 2024 12:30:00 | March 02, 2024 00:00:00",
                              }));
        // The split job reaches the same rows as time values.
        const std::vector<DateRange>* ranges = theApp().m_job.m_pDateRangeList;
        QVERIFY(ranges != nullptr);
        QCOMPARE(ranges->size(), std::size_t(3));
        QCOMPARE((*ranges)[1].start, At("2024-03-01 10:00:00").toSecsSinceEpoch());
        QCOMPARE((*ranges)[1].end, At("2024-03-01 13:30:00").toSecsSinceEpoch());
    }

    void anUnrepresentableDateIsRefused() {
        const auto page = OpenDatePage();
        Add(*page, "1969-12-31 23:59:59", "2024-01-01 00:00:00");
        Add(*page, "2024-01-01 00:00:00", "3001-01-01 00:00:00");
        QCOMPARE(services.notices.size(), 2);
        QVERIFY(services.notices.first().contains("1970"));
        QCOMPARE(page->control<QTableWidget>(1059)->rowCount(), 0);
        QVERIFY(theApp().m_job.m_pDateRangeList->empty());
    }

    void removeNeedsRowsAndASelectionAndKeepsTheOrder() {
        const auto page = OpenDatePage();
        auto* list = page->control<QTableWidget>(1059);
        QTest::mouseClick(page->control(1061), Qt::LeftButton);
        QCOMPARE(services.notices, QStringList{"No item is present in the list to remove."});
        Add(*page, "2024-05-01 00:00:00", "2024-05-01 01:00:00");
        Add(*page, "2024-05-02 00:00:00", "2024-05-02 01:00:00");
        Add(*page, "2024-05-03 00:00:00", "2024-05-03 01:00:00");
        QTest::mouseClick(page->control(1061), Qt::LeftButton);
        QCOMPARE(services.notices.last(), QString("Please select item in the list to remove."));
        list->selectRow(1);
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
        QTest::mouseClick(page->control(1020), Qt::LeftButton);
        auto* destination = dynamic_cast<StandInPage*>(page->destinationPage());
        QVERIFY(destination != nullptr);
        QCOMPARE(destination->dialog, 175);
        QVERIFY(!page->isVisible());
        QVERIFY(services.notices.isEmpty());
    }

    void theSplitJobNeverPointsAtAPageThatIsGone() {
        auto first = OpenDatePage();
        QCOMPARE(theApp().m_job.m_pDateRangeList, &first->rangeList().ranges());
        first.reset();
        QVERIFY(theApp().m_job.m_pDateRangeList == nullptr);
        // A new page starts with an empty list of its own.
        const auto second = OpenDatePage();
        QVERIFY(theApp().m_job.m_pDateRangeList != nullptr);
        QVERIFY(theApp().m_job.m_pDateRangeList->empty());
    }
};

QTEST_MAIN(DatePageTest)
#include "date_page_qtest.moc"
