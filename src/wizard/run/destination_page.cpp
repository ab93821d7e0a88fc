/*
 * Builds the last page of a split that needs no size entry, turns its choices into a run request
 * and shows progress while the run works. The constructor copies source and folder fields from the
 * application's split job, then lays out from top to bottom, because later blocks take their
 * position from the options block. OnSplitPstFile checks the entries and hands BuildRequest's
 * result to StartRun. The Show methods then drive one label and bar for folders and another for
 * items.
 */
#include "wizard/run/destination_page.h"

#include "wizard/shell/elided_label.h"
#include "wizard/shell/hand_off.h"
#include "wizard/shell/info_button.h"
#include "wizard/shell/link_label.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/plain_tool_tip.h"
#include "wizard/shell/quoravel_app.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace wizard {

namespace {

// Control ids hold for this page only: 1083 is Stop here but the password info button on the size
// page, where Stop is 1023.
const SplitRunPageTraits kTraits{
    .chrome = ChromeIds{.help = 1019, .close = 2, .minimise = 1032, .titleClose = 1016},
    .stopId = 1083,
    .waitMessage = "Please wait while PST Splitting process is in progress.",
    .stopQuestion = "Are you sure to stop the splitting process of PST file?",
    .stopIcon = Services::Icon::Information,
};

const OutputOptionIds kOptionIds{
    .group = 1113, .passwordInfo = 1023, .encryptionList = 1073, .encryptionInfo = 1079, .profileInfo = 1077};

// The options block preselects the first entry, so this order also makes no encryption the
// default.
const EncryptionEntry kEncryptionKinds[] = {
    {"No Encryption", runs::Encryption::None},
    {"Compressed Encryption", runs::Encryption::Compressible},
    {"Best Encryption", runs::Encryption::Best},
};

const char* const kUnicodeHelp =
    "Select this option to make new PST files as UNICODE PST files, to support this option higher version "
    "of MS Outlook should be installed on the system.";
const char* const kAnsiHelp =
    "Select this option to make new PST file as ANSI PST file, to support this option file size should be "
    "less than 2GB.";

// Layout: the source line, then the options group, then the progress block.
constexpr int kGroupTop = 116;
constexpr int kLineHeight = 16;
constexpr int kBarHeight = 8;

}  // namespace

COstrelPSTSplitDesPathDlg::COstrelPSTSplitDesPathDlg(WizardPage* parentPage) : SplitRunPage(parentPage, kTraits) {
    setObjectName(QString("page%1").arg(kDestinationPage));
    const SplitJob& job = theApp().m_job;
    m_strSourcePath = job.m_strSourcePath;
    m_strSourcePassword = job.m_strSourcePassword;
    m_strSourceSize = job.m_strSourceSize;
    m_arrSelectedFolders = job.m_arrSelectedFolders;
    BuildSourceLine();
    // Until this assignment m_options has no frame and no controls, so the calls below that use
    // its rows, bottom edge or lists must stay after it.
    m_options = OutputOptionsBlock(this, ControlAdder(), kOptionIds, kEncryptionKinds,
                                   QPoint(contentRect().left(), kGroupTop), contentRect().width(),
                                   "Select location to select PST file(s).");
    BuildFormatHelp();
    BuildProgress();
    m_options.PresetFormat(job.m_nStoreKind);
    m_options.FillProfiles(job.m_arrProfileNames, job.m_strDefaultProfile);
}

void COstrelPSTSplitDesPathDlg::BuildSourceLine() {
    const QRect area = contentRect();
    auto* caption = new QLabel("Selected Source PST file:", this);
    caption->setGeometry(area.left(), area.top(), 160, 20);
    auto* source = add(1111, new LinkLabel(this));
    source->setText(QString::fromStdString(m_strSourcePath));
    source->setToolTip(PlainToolTip(source->text()));
    // The link fills the height above the options group: it starts 2 pixels below the content top
    // and ends at 114, 2 pixels short of kGroupTop.
    source->setGeometry(area.left() + 160, area.top() + 2, area.width() - 160, kGroupTop - area.top() - 4);
    connect(source, &LinkLabel::clicked, this, [this](const QString& path) { ShowInFileManagerOrSay(this, path); });
}

// This page explains each format beside its radio.
void COstrelPSTSplitDesPathDlg::BuildFormatHelp() {
    const QRect row = m_options.RowRect(OutputOptionsBlock::kFormatRow);
    // The block's first radio spans 136 to 306 from the row's left edge, so 308 sets the button
    // just after it. The offset must follow if the block's columns move.
    add(1121, new InfoButton(kUnicodeHelp, this))->move(row.left() + 308, row.top() + 1);
    add(1122, new InfoButton(kAnsiHelp, this))->move(row.right() - 24, row.top() + 1);
}

void COstrelPSTSplitDesPathDlg::BuildProgress() {
    const QRect area = contentRect();
    // With the group at 116 and 176 high, Bottom() gives 292 and this block starts at 296; the
    // item bar ends at 296 + 66 + 8 = 370.
    const int top = m_options.Bottom() + 4;
    auto* wait = add(1094, new QLabel("please wait for running process.", this));
    wait->setObjectName("waitText");
    wait->setStyleSheet("font-weight: bold;");
    wait->setGeometry(area.left(), top, area.width(), kLineHeight);
    m_folderLine = add(1106, new ElidedLabel(this));
    m_folderLine->setGeometry(area.left(), top + 18, area.width(), kLineHeight);
    m_folderBar = add(1093, new QProgressBar(this));
    m_folderBar->setGeometry(area.left(), top + 36, area.width(), kBarHeight);
    m_itemLine = add(1108, new ElidedLabel(this));
    m_itemLine->setGeometry(area.left(), top + 48, area.width(), kLineHeight);
    m_itemBar = add(1107, new QProgressBar(this));
    m_itemBar->setGeometry(area.left(), top + 66, area.width(), kBarHeight);
    for (QProgressBar* bar : {m_folderBar, m_itemBar}) {
        bar->setTextVisible(false);
        bar->setValue(0);
    }
    for (QWidget* widget : {static_cast<QWidget*>(wait), static_cast<QWidget*>(m_folderLine),
                            static_cast<QWidget*>(m_folderBar), static_cast<QWidget*>(m_itemLine),
                            static_cast<QWidget*>(m_itemBar)})
        widget->hide();
}

// Changes a local copy, so the application's job is not written to. The split mode, date ranges
// and sender addresses still come from that job as it stands at the call, unlike the four fields
// replaced here.
runs::SplitRequest COstrelPSTSplitDesPathDlg::BuildRequest() const {
    SplitJob job = theApp().m_job;
    job.m_strSourcePath = m_strSourcePath;
    job.m_strSourcePassword = m_strSourcePassword;
    job.m_strSourceSize = m_strSourceSize;
    job.m_arrSelectedFolders = m_arrSelectedFolders;
    return m_options.Request(job);
}

void COstrelPSTSplitDesPathDlg::OnSplitPstFile() {
    if (RefuseWhileRunning()) return;
    const QString destination = m_options.Destination();  // as typed: no trimming
    if (destination.isEmpty() || !QFileInfo::exists(destination)) {
        services().Notice(this, "Please select valid destination path to save new PST files.");
        return;
    }
    // An empty password is refused only when the box is ticked; text left in the field with the
    // box unticked neither blocks the run nor reaches the request.
    if (m_options.ApplyPassword() && m_options.Password().isEmpty()) {
        services().Notice(this, "Please enter password for new PST files.");
        return;
    }
    StartRun(BuildRequest());
}

// The start of a run shows the two lines but not the bars, which wait for ShowFolders. The end
// hides the bars and sets them back to 0, so the next run does not open on old progress.
void COstrelPSTSplitDesPathDlg::ShowRunState(bool running) {
    ShowRunButtons(running);
    m_options.SetEnabled(!running);
    m_folderLine->setVisible(running);
    m_itemLine->setVisible(running);
    if (running) return;
    for (QProgressBar* bar : {m_folderBar, m_itemBar}) {
        bar->hide();
        bar->setValue(0);
    }
}

void COstrelPSTSplitDesPathDlg::ShowFolders(std::size_t folderCount) {
    for (QLabel* line : {m_folderLine, m_itemLine}) {
        line->clear();
        line->show();
    }
    m_itemBar->show();
    m_folderBar->setRange(0, BarValue(folderCount));
    m_folderBar->setValue(0);
    // A single folder would give a bar with just one step, so only the item bar is shown; 3
    // folders give a visible bar from 0 to 3.
    m_folderBar->setVisible(folderCount != 1);
}

void COstrelPSTSplitDesPathDlg::ShowFolder(std::size_t position, const QString& line) {
    m_folderLine->clear();
    m_folderLine->setText(line);
    m_folderBar->setValue(BarValue(position));
}

// Restarts the bar for a new set of items. It does not make the bar visible: ShowFolders does
// that, so it has to come first.
void COstrelPSTSplitDesPathDlg::ShowItems(std::uint32_t count) {
    m_itemBar->setRange(0, BarValue(count));
    m_itemBar->setValue(0);
}

void COstrelPSTSplitDesPathDlg::ShowItemLine(const QString& line) { m_itemLine->setText(line); }

void COstrelPSTSplitDesPathDlg::ShowItemPosition(std::uint32_t position) { m_itemBar->setValue(BarValue(position)); }

}  // namespace wizard
