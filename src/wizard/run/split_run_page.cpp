/*
 * Takes a split run from the button press to its end: StartRun enters the running state and hands
 * the request to the worker thread, whose callbacks post each progress step to the user-interface
 * thread, until Finish or StoppedEarly leaves the running state and goes to the main page. Two
 * variables hold that state. The worker reads m_nRunning through KeepRunning, while m_inRunState
 * belongs to the user-interface thread. They part when the user stops a run: m_nRunning drops at
 * once, but m_inRunState holds until the run has reported its end.
 */
#include "wizard/run/split_run_page.h"

#include "runs/split_run.h"
#include "wizard/shell/completion_step.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/quoravel_app.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <ctime>
#include <system_error>

namespace wizard {

namespace {
// "Split PST file" needs more room than the other bottom-bar buttons.
constexpr int kSplitExtraWidth = 20;

// Each kind of progress is posted under a key of its own: the page shows the latest of each.
enum ProgressKey : int { kFoldersKey, kFolderKey, kItemsKey, kItemLineKey, kItemPositionKey };
}  // namespace

SplitRunPage::SplitRunPage(WizardPage* parentPage, const SplitRunPageTraits& traits)
    : WizardPage(parentPage, traits.chrome), m_traits(traits) {
    BuildRunButtons();
}

SplitRunPage::~SplitRunPage() {
    // A run still going (the program ends) stops after its item; m_worker then waits for it.
    m_nRunning = 0;
}

void SplitRunPage::BuildRunButtons() {
    m_split = add(1082, NavButton("Split PST file", 203, 202, "Click Split PST file button to start splitting process.", kSlotNext));
    m_stop = add(m_traits.stopId, NavButton("Stop", 171, 170, "Click Stop button to stop the running process.", kSlotNext));
    auto* back = add(1022, NavButton("Back", 138, 139, "Click back to get on the previous page", kSlotBack));
    auto* home = add(1020, NavButton("Home", 140, 141, "Click home to get on the home page of the software", kSlotHome));
    // Only the left edge moves, so both buttons grow 20 pixels to the left; Back and Home then
    // shift by the same 20 to keep clear of them. Split and Stop share one slot, so only one may
    // be visible at a time.
    for (QWidget* wider : {m_split, m_stop}) wider->setGeometry(wider->geometry().adjusted(-kSplitExtraWidth, 0, 0, 0));
    for (QWidget* shifted : {back, home}) shifted->move(shifted->x() - kSplitExtraWidth, shifted->y());
    m_stop->hide();
    connect(m_split, &QPushButton::clicked, this, [this] { OnSplitPstFile(); });
    connect(m_stop, &QPushButton::clicked, this, &SplitRunPage::OnStop);
    connect(back, &QPushButton::clicked, this, &SplitRunPage::OnBack);
    connect(home, &QPushButton::clicked, this, &SplitRunPage::OnHome);
}

// The returned callback holds a bare pointer to this page, so it must not be used after the page
// is gone.
OutputOptionsBlock::AddControl SplitRunPage::ControlAdder() {
    return [this](int id, QWidget* control) { registerControl(id, control); };
}

void SplitRunPage::StartRun(runs::SplitRequest request) {
    // This comes before the thread starts: a worker that asked KeepRunning while m_nRunning was
    // still 0 would stop at once.
    EnterRunState();
    try {
        m_worker.Start([this, request = std::move(request)] {
            runs::RunSplit(*this, request, [] { return theApp().CreateSession(); }, std::time(nullptr));
        });
    } catch (const std::system_error& error) {
        // No thread for the run: nothing was written, and the page stays for another try.
        LeaveRunState();
        services().Notice(this, QString("The split could not start: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

void SplitRunPage::OnStop() {
    if (m_nRunning.load() != 1) return;
    // The run goes on while the question is up, since m_nRunning stays 1 until the user answers
    // Yes.
    if (services().AskYesNo(this, m_traits.stopQuestion, m_traits.stopIcon)) m_nRunning = 0;
}

void SplitRunPage::OnHome() {
    if (RefuseWhileRunning()) return;
    Home();
}

void SplitRunPage::OnBack() {
    if (RefuseWhileRunning()) return;
    Back();
}

bool SplitRunPage::RefuseWhileRunning() {
    // Tests m_inRunState and not m_nRunning: after a confirmed Stop the latter is already 0 while
    // the worker still finishes its item, and the page must not be left then.
    if (!m_inRunState) return false;
    services().Notice(this, m_traits.waitMessage);
    return true;
}

void SplitRunPage::EnterRunState() {
    m_inRunState = true;
    m_nRunning = 1;
    ShowRunState(true);
}

void SplitRunPage::LeaveRunState() {
    m_nRunning = 0;
    ShowRunState(false);
    m_inRunState = false;
    // A "Please wait" or Stop question still up has nothing left to wait for or stop.
    services().CloseMessages(this);
}

void SplitRunPage::ShowRunButtons(bool running) {
    control(1094)->setVisible(running);
    for (int id : {1020, 1022, 2}) control(id)->setEnabled(!running);
    m_split->setVisible(!running);
    m_stop->setVisible(running);
}

void SplitRunPage::ShowFolders(std::size_t) {}

void SplitRunPage::ShowFolder(std::size_t, const QString&) {}

int SplitRunPage::BarValue(std::uint64_t count) {
    // Clamps before the cast because a bar takes an int: 3,000,000,000 items give 2,147,483,647,
    // not a negative value.
    return static_cast<int>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(INT_MAX)));
}

void SplitRunPage::StartFolders(std::size_t folderCount) {
    m_worker.Post(kFoldersKey, [this, folderCount] { ShowFolders(folderCount); });
}

void SplitRunPage::StartFolder(std::size_t position, const std::string& line) {
    m_worker.Post(kFolderKey, [this, position, line] { ShowFolder(position, QString::fromStdString(line)); });
}

void SplitRunPage::StartItems(std::uint32_t count) {
    m_worker.Post(kItemsKey, [this, count] { ShowItems(count); });
}

void SplitRunPage::ItemLine(const std::string& line) {
    // The line is captured by value because Post does not wait, so the caller's string may be gone
    // when the step runs.
    m_worker.Post(kItemLineKey, [this, line] { ShowItemLine(QString::fromStdString(line)); });
}

void SplitRunPage::ItemPosition(std::uint32_t position) {
    m_worker.Post(kItemPositionKey, [this, position] { ShowItemPosition(position); });
}

void SplitRunPage::Finish(const runs::RunReport& report) {
    // Capturing by reference works here because the worker waits for this call, which keeps
    // `report` alive. Leaving the running state first closes a leftover wait or Stop message
    // before the completion dialog opens.
    m_worker.RunOnUiThread([&] {
        LeaveRunState();
        ShowCompletion(this, report);
        Home();
    });
}

void SplitRunPage::StoppedEarly(const std::string& message) {
    m_worker.RunOnUiThread([&] {
        LeaveRunState();
        services().Notice(this, QString::fromStdString(message));
        Home();
    });
}

}  // namespace wizard
