/*
 * Builds the page that splits by output size, checks the entry and shows the run's progress on one
 * line and one bar. The size group comes first, the options block is placed under it, and the
 * progress block under that, so the build order in the constructor matters. OnSplitPstFile gathers
 * the controls into a SizeEntry, lets CheckSizeEntry either refuse it or give a limit, and starts
 * the run with that limit.
 */
#include "wizard/run/size_page.h"

#include "wizard/shell/elided_label.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/quoravel_app.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace wizard {

namespace {

// Some ids mean something else on the destination page: 1023 is Stop here and an info button
// there.
const SplitRunPageTraits kTraits{
    .chrome = ChromeIds{.help = 1019, .close = 2, .minimise = 1046, .titleClose = 1067},
    .stopId = 1023,
    .waitMessage = "Please wait while PST split process is running.",
    .stopQuestion = "Are you sure to stop the running process?",
    .stopIcon = Services::Icon::Question,
};

const OutputOptionIds kOptionIds{
    .group = 1114, .passwordInfo = 1083, .encryptionList = 1074, .encryptionInfo = 1077, .profileInfo = 1119};

// This page lists the kinds in another order than the destination page; each still gives the
// code of the kind it names.
const EncryptionEntry kEncryptionKinds[] = {
    {"Compressible Encryption", runs::Encryption::Compressible},
    {"Best Encryption", runs::Encryption::Best},
    {"No Encryption", runs::Encryption::None},
};

// Layout: the size group, then the options group, then the progress block.
constexpr int kSizeGroupHeight = 50;
// The options group starts 50 + 6 = 56 pixels below the content top.
constexpr int kGroupGap = 6;
constexpr int kRowHeight = 26;
constexpr int kLineHeight = 16;
constexpr int kBarHeight = 8;

}  // namespace

COstrelSplitPSTBySizeDlg::COstrelSplitPSTBySizeDlg(WizardPage* parentPage) : SplitRunPage(parentPage, kTraits) {
    setObjectName(QString("page%1").arg(kSizePage));
    const SplitJob& job = theApp().m_job;
    const QRect area = contentRect();
    BuildSizeEntry();
    // The default-built m_options has no frame, so BuildProgress, which reads its bottom edge, and
    // the two calls that fill its controls must follow this assignment.
    m_options = OutputOptionsBlock(this, ControlAdder(), kOptionIds, kEncryptionKinds,
                                   QPoint(area.left(), area.top() + kSizeGroupHeight + kGroupGap), area.width(),
                                   "Select location to save new PST file(s).");
    BuildProgress();
    m_options.PresetFormat(job.m_nStoreKind);
    m_options.FillProfiles(job.m_arrProfileNames, job.m_strDefaultProfile);
    // Only the folder selection is kept from the time the page is built; BuildRequest takes the
    // other source fields from the application's job when the run starts.
    m_arrSelectedFolders = job.m_arrSelectedFolders;
}

void COstrelSplitPSTBySizeDlg::BuildSizeEntry() {
    const QRect area = contentRect();
    auto* group = add(1113, new QGroupBox("Enter PST file size to split the selected PST file", this));
    group->setGeometry(area.left(), area.top(), area.width(), kSizeGroupHeight);
    const int top = area.top() + 20;
    auto* caption = new QLabel("Enter PST file size:", this);
    caption->setGeometry(area.left() + 14, top, 130, kRowHeight);
    m_size = add(1018, new QLineEdit(this));
    // Only digits can be typed, so no sign, decimal point or unit gets in. An empty field still
    // passes the validator, and so does a number of any length; judging the value is left to
    // CheckSizeEntry.
    m_size->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_size));
    m_size->setGeometry(area.left() + 150, top, 120, kRowHeight);
    m_unit = add(1073, new QComboBox(this));
    m_unit->addItems({"MB", "GB"});
    // The size is read as MB unless the user picks GB.
    m_unit->setCurrentIndex(0);
    m_unit->setGeometry(area.left() + 280, top, 80, kRowHeight);
}

void COstrelSplitPSTBySizeDlg::BuildProgress() {
    const QRect area = contentRect();
    const int top = m_options.Bottom() + 4;
    auto* wait = add(1094, new QLabel("please wait for running process.", this));
    wait->setObjectName("waitText");
    wait->setStyleSheet("font-weight: bold;");
    wait->setGeometry(area.left(), top, area.width(), kLineHeight);
    m_statusLine = add(1106, new ElidedLabel(this));
    m_statusLine->setGeometry(area.left(), top + 18, area.width(), kLineHeight);
    m_bar = add(1093, new QProgressBar(this));
    m_bar->setGeometry(area.left(), top + 38, area.width(), kBarHeight);
    m_bar->setTextVisible(false);
    m_bar->setValue(0);
    for (QWidget* widget : {static_cast<QWidget*>(wait), static_cast<QWidget*>(m_statusLine), static_cast<QWidget*>(m_bar)})
        widget->hide();
}

// Collects what is on screen without judging it. The password is passed as typed along with the
// flag that says whether it applies, and the source size is read from the application's job at the
// time of the call.
runs::SizeEntry COstrelSplitPSTBySizeDlg::Entry() const {
    runs::SizeEntry entry;
    entry.sizeText = m_size->text().toStdString();
    if (m_unit->currentIndex() >= 0) entry.unit = m_unit->currentText().toStdString();
    entry.destination = m_options.Destination().toStdString();
    entry.applyPassword = m_options.ApplyPassword();
    entry.password = m_options.Password().toStdString();
    entry.sourceSize = theApp().m_job.m_strSourceSize;
    return entry;
}

runs::SplitRequest COstrelSplitPSTBySizeDlg::BuildRequest(std::uint64_t outputSizeLimit) const {
    SplitJob job = theApp().m_job;
    // Set on the local copy, so the rule held in the application's job stays as it was. It must
    // come before Request, which reads the mode from the job it is given.
    job.m_nSplitMode = runs::kSplitBySize;
    job.m_arrSelectedFolders = m_arrSelectedFolders;
    runs::SplitRequest request = m_options.Request(job);
    // The options block knows nothing of the limit, so it is added once the block has filled in
    // the rest.
    request.outputSizeLimit = outputSizeLimit;
    return request;
}

void COstrelSplitPSTBySizeDlg::OnSplitPstFile() {
    if (RefuseWhileRunning()) return;
    const runs::SizeCheck check = runs::CheckSizeEntry(Entry());
    // A refusal carries the text to show, and the limit is used only when there is none.
    if (check.refusal) {
        services().Notice(this, QString::fromStdString(*check.refusal));
        return;
    }
    StartRun(BuildRequest(check.limit));
}

// The size and unit are this page's own controls, so they are locked here beside the block's. The
// bar stays hidden at the start, until ShowItems has a count for its range; at the end it is
// hidden and cleared for the next run.
void COstrelSplitPSTBySizeDlg::ShowRunState(bool running) {
    ShowRunButtons(running);
    m_options.SetEnabled(!running);
    m_size->setEnabled(!running);
    m_unit->setEnabled(!running);
    m_statusLine->setVisible(running);
    if (running) return;
    m_bar->hide();
    m_bar->setValue(0);
}

// Each call starts the line and the bar afresh, so progress from an earlier count does not carry
// over.
void COstrelSplitPSTBySizeDlg::ShowItems(std::uint32_t count) {
    m_statusLine->clear();
    m_statusLine->show();
    m_bar->setRange(0, BarValue(count));
    m_bar->setValue(0);
    m_bar->show();
}

void COstrelSplitPSTBySizeDlg::ShowItemLine(const QString& line) { m_statusLine->setText(line); }

// Pruning an output moves the counter on past the items, over a range that counts only them.
void COstrelSplitPSTBySizeDlg::ShowItemPosition(std::uint32_t position) {
    // QProgressBar ignores a value above its maximum, so without the cap the bar could stop short
    // of full. With 10 items, position 12 is shown as 10.
    m_bar->setValue(std::min(BarValue(position), m_bar->maximum()));
}

}  // namespace wizard
