#include "wizard/selection/sender_page.h"

#include "runs/sender_enumeration.h"
#include "wizard/selection/check_box_header.h"
#include "wizard/shell/elided_cells.h"
#include "wizard/shell/elided_label.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/page_factory.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wait_cursor.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <algorithm>
#include <climits>

namespace wizard {

namespace {

const char* const kWaitMessage = "Please wait while process is running";
const char* const kNoSenderNote = "No sender email address was found in the selected folders.";

int ProgressValue(std::uint32_t count) {
    return static_cast<int>(std::min<std::uint32_t>(count, static_cast<std::uint32_t>(INT_MAX)));
}

}  // namespace

// The enumeration's observer on the worker thread: forwards what it finds to the page.
class COstrelSplitPSTSenderMailIdDlg::Worker : public runs::SenderEnumerationObserver {
public:
    Worker(COstrelSplitPSTSenderMailIdDlg& page, SenderPageView& view) : m_page(page), m_view(view) {}

    void Run(const runs::SenderSource& source) {
        const auto result = runs::EnumerateSenders([] { return theApp().CreateSession(); }, source, *this);
        if (result.end != runs::EnumerationEnd::Failed) Post([view = &m_view] { view->ShowSessionClosed(); });
        Post([view = &m_view] { view->ShowEnumerationEnded(); });
    }

    bool KeepRunning() override { return m_page.m_nRunning.load() == 1; }
    // Every row is shown, and after the rows of a round the list once brought up to them; of the
    // item progress only the latest. The updates outlive this observer: they hold the page's
    // view, never the observer.
    void OnNewSender(std::size_t row, const runs::SenderPair& sender) override {
        Post([view = &m_view, row, sender] { view->AddSenderRow(row, sender); });
        m_page.m_worker.Post(kRowsAddedKey, [view = &m_view] { view->ShowRowsAdded(); });
    }
    void OnItemVisited(std::uint32_t visited, const std::string& subject) override {
        m_page.m_worker.Post(kItemProgressKey,
                             [view = &m_view, visited, subject] { view->ShowItemProgress(visited, subject); });
    }

private:
    enum Key : int { kRowsAddedKey, kItemProgressKey };

    void Post(std::function<void()> update) { m_page.m_worker.Post(std::move(update)); }

    COstrelSplitPSTSenderMailIdDlg& m_page;
    SenderPageView& m_view;
};

COstrelSplitPSTSenderMailIdDlg::COstrelSplitPSTSenderMailIdDlg(WizardPage* parentPage)
    : WizardPage(parentPage, ChromeIds{.help = 1008, .close = 2, .minimise = 1046, .titleClose = 1067}) {
    setObjectName(QString("page%1").arg(kSenderPage));
    BuildList();
    BuildProgress();
    BuildNavigation();

    const SplitJob& job = theApp().m_job;
    for (const auto& folder : job.m_arrSelectedFolders) m_folders << QString::fromStdString(folder);
    m_nTotal = static_cast<std::uint32_t>(job.m_nTotalMails);
    m_progress->setRange(0, ProgressValue(m_nTotal));
    m_progress->setValue(0);
    m_nItemCounter = 0;
    m_status->setText("Please wait for the process......");

    runs::SenderSource source{job.m_strSourcePath, job.m_strSourcePassword, {}};
    for (const QString& folder : m_folders) source.folderPaths.push_back(folder.toStdString());
    // The page is marked busy before the worker exists, so no click can leave it in between.
    ShowEnumerationStarted();
    m_worker.Start([this, source = std::move(source)] {
        Worker worker(*this, *this);
        worker.Run(source);
    });
}

COstrelSplitPSTSenderMailIdDlg::~COstrelSplitPSTSenderMailIdDlg() {
    // Normally the worker is long gone. If the page is deleted while it runs (the program
    // ends), the enumeration stops after the item in hand and m_worker waits for it.
    m_nRunning = 0;
}

void COstrelSplitPSTSenderMailIdDlg::BuildList() {
    const QRect area = contentRect();
    m_list = add(1068, new QTableWidget(0, 2, this));
    m_list->setHorizontalHeaderLabels({"Sender Name", "Sender Email Address"});
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setTabKeyNavigation(false);  // Tab leaves the list; the arrows move inside it
    m_list->verticalHeader()->hide();
    m_list->setColumnWidth(0, 250);
    m_list->setColumnWidth(1, 400);
    m_list->horizontalHeader()->setStretchLastSection(false);
    new ElidedCells(*m_list);  // one line a sender, long names and addresses cut in the middle
    m_list->setGeometry(area.left(), area.top(), area.width(), 210);
    m_header = new CheckBoxHeader(m_list);
}

void COstrelSplitPSTSenderMailIdDlg::BuildProgress() {
    const QRect area = contentRect();
    m_status = add(1116, new ElidedLabel(this));
    m_status->setGeometry(area.left(), area.top() + 218, area.width(), 24);
    m_progress = add(1093, new QProgressBar(this));
    m_progress->setTextVisible(false);
    m_progress->setGeometry(area.left(), area.top() + 250, area.width() - 80, 22);
    m_progress->hide();
    m_percentage = add(1120, new QLabel(this));
    m_percentage->setGeometry(area.right() - 72, area.top() + 250, 72, 22);
    m_percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void COstrelSplitPSTSenderMailIdDlg::BuildNavigation() {
    auto* next = add(1023, NavButton("Next", 142, 143, "Click next to continue the PST split process.", kSlotNext));
    auto* stop = add(1019, NavButton("Stop", 171, 170, "Click Stop button to stop the running process.", kSlotNext));
    auto* back = add(1022, NavButton("Back", 138, 139, "Click back to get on the previous page", kSlotBack));
    auto* home = add(1020, NavButton("Home", 140, 141, "Click home to get on the home page of the software", kSlotHome));
    stop->hide();
    connect(next, &QPushButton::clicked, this, &COstrelSplitPSTSenderMailIdDlg::OnNext);
    connect(stop, &QPushButton::clicked, this, &COstrelSplitPSTSenderMailIdDlg::OnStop);
    connect(back, &QPushButton::clicked, this, &COstrelSplitPSTSenderMailIdDlg::OnBack);
    connect(home, &QPushButton::clicked, this, &COstrelSplitPSTSenderMailIdDlg::OnHome);
}

void COstrelSplitPSTSenderMailIdDlg::ShowEnumerationStarted() {
    m_nRunning = 1;
    m_percentage->show();
    control(1019)->show();
    control(1023)->hide();
    for (int id : {2, 1020, 1022}) control(id)->setEnabled(false);
    m_progress->setRange(0, ProgressValue(m_nTotal));
    m_progress->setValue(0);
    m_status->show();
}

void COstrelSplitPSTSenderMailIdDlg::AddSenderRow(std::size_t, const runs::SenderPair& sender) {
    const int rows = m_list->rowCount();
    if (rows == 1) m_progress->show();
    m_list->insertRow(rows);
    auto* name = new QTableWidgetItem(QString::fromStdString(sender.name));
    name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
    name->setCheckState(Qt::Checked);
    m_list->setItem(rows, 0, name);
    m_list->setItem(rows, 1, new QTableWidgetItem(QString::fromStdString(sender.address)));
}

// Once after the rows a round adds (scrolling and the header's picture cost more than a row).
void COstrelSplitPSTSenderMailIdDlg::ShowRowsAdded() {
    const int rows = m_list->rowCount();
    if (rows > 1) m_list->scrollToItem(m_list->item(rows - 2, 0));  // the row before the last in view
    m_header->Refresh();
}

void COstrelSplitPSTSenderMailIdDlg::ShowItemProgress(std::uint32_t visited, const std::string& subject) {
    m_nItemCounter = visited;
    m_status->setText("Please wait while sub: " + QString::fromStdString(subject) + " is processing.......");
    m_progress->setValue(ProgressValue(visited));
    const float percent = static_cast<float>(visited) / static_cast<float>(m_nTotal) * 100.0f;
    m_percentage->setText(QString::asprintf("%.2f%%", static_cast<double>(percent)));
}

void COstrelSplitPSTSenderMailIdDlg::ShowSessionClosed() { m_progress->setValue(m_progress->maximum()); }

void COstrelSplitPSTSenderMailIdDlg::ShowEnumerationEnded() {
    m_nRunning = 0;
    m_progress->setValue(0);
    for (QWidget* widget : {static_cast<QWidget*>(m_percentage), control(1019), static_cast<QWidget*>(m_progress),
                            static_cast<QWidget*>(m_status)})
        widget->hide();
    if (m_list->rowCount() == 0) {
        // An empty list alone looks like a fault; say what was found.
        m_status->setText(kNoSenderNote);
        m_status->show();
    }
    // The very last thing the worker does: only now may the page be left.
    control(1023)->show();
    for (int id : {2, 1020, 1022}) control(id)->setEnabled(true);
    // A "Please wait" or Stop question still up has nothing left to wait for or stop.
    services().CloseMessages(this);
}

bool COstrelSplitPSTSenderMailIdDlg::RefuseWhileRunning() {
    if (!IsEnumerating()) return false;
    services().Notice(this, kWaitMessage);
    return true;
}

bool COstrelSplitPSTSenderMailIdDlg::BusyRefusesClose() { return RefuseWhileRunning(); }

QStringList COstrelSplitPSTSenderMailIdDlg::TickedAddresses() const {
    QStringList addresses;
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (m_list->item(row, 0)->checkState() == Qt::Checked) addresses << m_list->item(row, 1)->text();
    return addresses;
}

void COstrelSplitPSTSenderMailIdDlg::OnNext() {
    if (RefuseWhileRunning()) return;
    WaitCursor wait;
    m_pDestinationPage.reset();
    const QStringList addresses = TickedAddresses();
    if (addresses.isEmpty()) {
        services().Notice(this, "Please select item from the list to continue the split process.");
        return;
    }
    auto& selected = theApp().m_job.m_arrSelectedSenderAddresses;
    selected.clear();
    for (const QString& address : addresses) selected.push_back(address.toStdString());
    OpenNextPage(m_pDestinationPage, [this] { return CreatePage(kDestinationPage, this); });
}

void COstrelSplitPSTSenderMailIdDlg::OnStop() {
    if (!IsEnumerating()) return;
    if (services().AskYesNo(this, "Are you sure to stop the enumeration of Sender Email Addresses.",
                            Services::Icon::Information))
        m_nRunning = 0;
}

void COstrelSplitPSTSenderMailIdDlg::OnBack() {
    if (RefuseWhileRunning()) return;
    m_nTotal = 0;
    m_nItemCounter = 0;
    Back();
}

void COstrelSplitPSTSenderMailIdDlg::OnHome() {
    if (RefuseWhileRunning()) return;
    m_nTotal = 0;
    m_nItemCounter = 0;
    Home();
}

}  // namespace wizard
