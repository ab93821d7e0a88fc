/*
 * Lets the user pick a start and an end and collects the accepted ranges for the date split. OnAdd
 * reads the four pickers and offers both bounds to m_ranges, which decides whether they are taken;
 * only then does the table get a row. Table row n and entry n of m_ranges stand for the same
 * range, so adding and removing must always change both. The split job gets a pointer to the
 * ranges, not a copy, set in the constructor and withdrawn in the destructor.
 */
#include "wizard/selection/date_range_page.h"

#include "wizard/shell/image_button.h"
#include "wizard/shell/page_factory.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>

namespace wizard {

namespace {

// Joins the two pickers into one local time in whole seconds; a fraction left over from the
// current time the pickers start with is dropped, so 14:05:09.730 becomes 14:05:09.
runs::LocalDateTime Compose(const QDateEdit* date, const QTimeEdit* time) {
    const QDate day = date->date();
    const QTime clock = time->time();
    return {day.year(), day.month(), day.day(), clock.hour(), clock.minute(), clock.second()};
}

// The locale's short date, always with a four-digit year.
QString ShortDateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A short format such as M/d/yy becomes M/d/yyyy. The test is needed because replacing "yy"
    // inside "yyyy" would match twice and double the year to eight letters.
    if (!format.contains("yyyy")) format.replace("yy", "yyyy");
    return format;
}

}  // namespace

COstrelPSTSplitByDateRangeDlg::COstrelPSTSplitByDateRangeDlg(WizardPage* parentPage)
    : WizardPage(parentPage, ChromeIds{.help = 1019, .close = 2, .minimise = 1046, .titleClose = 1016}) {
    setObjectName(QString("page%1").arg(kDatePage));
    BuildPickers();
    BuildList();
    BuildNavigation();
    // The job sees later adds and removes through this address without being told, so m_ranges has
    // to stay the same object for the life of the page.
    theApp().m_job.m_pDateRangeList = &m_ranges.ranges();
}

COstrelPSTSplitByDateRangeDlg::~COstrelPSTSplitByDateRangeDlg() {
    // The split job must never point at the rows of a page that is gone.
    SplitJob& job = theApp().m_job;
    // The pointer is cleared only if it is still this page's own; another date page may have set
    // its own ranges since, and those must stay.
    if (job.m_pDateRangeList == &m_ranges.ranges()) job.m_pDateRangeList = nullptr;
}

void COstrelPSTSplitByDateRangeDlg::BuildPickers() {
    const QRect area = contentRect();
    auto* group = add(1113, new QGroupBox("Select date and time range to split slected PST file", this));
    group->setGeometry(area.left(), area.top(), area.width(), area.height());

    // One row per bound, its date then its time, so that Tab and the eye meet them in that order.
    const QDateTime now = QDateTime::currentDateTime();
    const int left = area.left() + 14;
    // The last two parameters are references to the member pointers, so each call fills in one
    // bound's pair. Both calls use the same `now`, so start and end begin equal and the user has
    // to change at least one of them before a range can be added.
    const auto addPickers = [&](const char* caption, int top, int dateId, int timeId, QDateEdit*& date, QTimeEdit*& time) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(left, top, 150, 26);
        date = add(dateId, new QDateEdit(now.date(), this));
        date->setDisplayFormat(ShortDateFormat());
        date->setCalendarPopup(true);
        date->setGeometry(left + 150, top, 120, 26);
        time = add(timeId, new QTimeEdit(now.time(), this));
        time->setDisplayFormat("HH:mm:ss");
        time->setGeometry(left + 280, top, 100, 26);
    };
    addPickers("Start date and time:", area.top() + 36, 1056, 1086, m_startDate, m_startTime);
    addPickers("End date and time:", area.top() + 68, 1057, 1087, m_endDate, m_endTime);
}

void COstrelPSTSplitByDateRangeDlg::BuildList() {
    const QRect area = contentRect();
    m_list = add(1059, new QTableWidget(0, 2, this));
    m_list->setHorizontalHeaderLabels({"Start Date Time", "End Date Time"});
    // One selected row at most, and a click on either cell selects the whole row; OnRemove relies
    // on this when it takes the row of the first selected item.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The cells only mirror m_ranges; an edit in place would change the text shown but not the
    // range the run uses.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setTabKeyNavigation(false);  // Tab leaves the list; the arrows move inside it
    m_list->verticalHeader()->hide();
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 200);
    // The list starts 108 below the top of the area, and taking 122 from the height leaves a
    // margin of 14 at the bottom.
    m_list->setGeometry(area.left() + 14, area.top() + 108, 420, area.height() - 122);

    auto* addButton = add(1060, new QPushButton("Add", this));
    auto* removeButton = add(1061, new QPushButton("Remove", this));
    addButton->setGeometry(area.right() - 140, area.top() + 108, 124, 30);
    removeButton->setGeometry(area.right() - 140, area.top() + 146, 124, 30);
    connect(addButton, &QPushButton::clicked, this, &COstrelPSTSplitByDateRangeDlg::OnAdd);
    connect(removeButton, &QPushButton::clicked, this, &COstrelPSTSplitByDateRangeDlg::OnRemove);
}

void COstrelPSTSplitByDateRangeDlg::BuildNavigation() {
    // Control numbers hold per page: 1020 is Next and 1023 is Home here, while on the split run
    // pages 1020 is Home.
    auto* next = add(1020, NavButton("Next", 142, 143, "Click next to continue the PST split process", kSlotNext));
    auto* back = add(1022, NavButton("Back", 138, 139, "Click back to get on the previous page", kSlotBack));
    auto* home = add(1023, NavButton("Home", 140, 141, "Click home to get on the home page of the software", kSlotHome));
    connect(next, &QPushButton::clicked, this, &COstrelPSTSplitByDateRangeDlg::OnNext);
    connect(back, &QPushButton::clicked, this, &WizardPage::Back);
    connect(home, &QPushButton::clicked, this, &WizardPage::Home);
}

void COstrelPSTSplitByDateRangeDlg::OnAdd() {
    using Result = runs::DateRangeList::AddResult;
    const runs::LocalDateTime start = Compose(m_startDate, m_startTime);
    const runs::LocalDateTime end = Compose(m_endDate, m_endTime);
    const Result result = m_ranges.Add(start, end);
    switch (result) {
    case Result::Added:
        // A range just accepted is the last one in the list, so its texts are at the back and its
        // row goes to the end of the table.
        AppendRow(m_ranges.texts().back());
        return;
    case Result::StartSkipped:
    case Result::EndSkipped:
    case Result::StartTwice:
    case Result::EndTwice:
        // The four clock-change results share one call; the result and both bounds go along so
        // that the message can fit the case.
        services().Notice(this, QString::fromStdString(runs::DaylightSavingMessage(result, start, end)));
        return;
    case Result::Unrepresentable:
        // The span is fixed in UTC; the user picks local times, so say where it lies locally.
        services().Notice(this, QString("The date and time cannot be used: choose a date and time from %1 to %2.")
                                    .arg(QString::fromStdString(runs::BoundText(runs::kFirstTimeValue)),
                                         QString::fromStdString(runs::BoundText(runs::kLastTimeValue))));
        return;
    case Result::StartNotBeforeEnd:
        services().Notice(this, "Please enter proper date time range. Start date time cannot be greater "
                                "or equal to End datetime.");
        return;
    case Result::Duplicate:
        services().Notice(this, "Selected time range is already present in the list, please select "
                                "another time range.");
        return;
    }
}

void COstrelPSTSplitByDateRangeDlg::AppendRow(const runs::RangeTexts& texts) {
    // Read before the insertion, the row count is the 0-based index of the new last row. The table
    // takes ownership of the items set in it.
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    m_list->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(texts.start)));
    m_list->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(texts.end)));
}

void COstrelPSTSplitByDateRangeDlg::OnRemove() {
    // Checked before the selection, because an empty list has no selection either and would
    // otherwise ask the user to select an item that does not exist.
    if (m_list->rowCount() == 0) {
        services().Notice(this, "No item is present in the list to remove.");
        return;
    }
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        services().Notice(this, "Please select item in the list to remove.");
        return;
    }
    // The selection holds both cells of one row, so any of them gives the index. It is saved as a
    // number because removeRow deletes the items that `selected` points to.
    const int row = selected.first()->row();
    m_ranges.Remove(static_cast<std::size_t>(row));
    m_list->removeRow(row);
    // The row the user picked is gone; the next Remove needs a new choice.
    m_list->clearSelection();
}

void COstrelPSTSplitByDateRangeDlg::OnNext() {
    // m_pDestinationPage owns the page opened here, so the destination page is destroyed together
    // with this one.
    OpenNextPage(m_pDestinationPage, [this] { return CreatePage(kDestinationPage, this); });
}

}  // namespace wizard
