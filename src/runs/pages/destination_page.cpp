/*
 * The wizard page on which the user chooses the destination and the properties of the new files,
 * and which then runs the split and shows its progress. The constructor copies the source from the
 * split job and builds the controls; OnSplitPstFile checks the input, gathers it into a request
 * and starts RunSplit on m_worker with this page as its RunPage. The run reports back through
 * StartFolders to StoppedEarly, which pass their work to the UI thread. m_nRunning is the request
 * to go on, which Stop clears, while m_inRunState locks the page until the run has reported its
 * end.
 */
#include "runs/pages/destination_page.h"

#include "app/image_button.h"
#include "app/link_label.h"
#include "app/page_ids.h"
#include "app/quoravel_app.h"
#include "app/services.h"
#include "results/completion_dialog.h"
#include "runs/output_options.h"
#include "runs/pages/info_button.h"
#include "runs/split_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <algorithm>
#include <climits>
#include <ctime>

namespace {

const char* const kWaitMessage = "Please wait while PST Splitting process is in progress.";

// The encryption list: each entry carries the kind it names, so the code follows the name.
struct EncryptionEntry {
    const char* text;
    runs::Encryption kind;
};
// The first entry is the preselected one, because BuildEncryption selects index 0.
const EncryptionEntry kEncryptionEntries[] = {
    {"No Encryption", runs::Encryption::None},
    {"Compressed Encryption", runs::Encryption::Compressible},
    {"Best Encryption", runs::Encryption::Best},
};

const char* const kPasswordHelp =
    "Select this option to apply password for all new pst files, same password will apply to all pst files.";
const char* const kEncryptionHelp =
    "This is a special property of MS Outlook PST file, which create new PST file(s) in compressed "
    "mode.Compressable Encryption mode option encodes your .pst file in a format that allows compression, "
    "but the .pst file is compressed only if you have a compression program on your computer. Best "
    "Encryption option encodes your .pst file in a format that offers increased protection. If you have a "
    "disk-compression program, the .pst file can be compressed. No Encryption option does not encode your "
    ".pst file.";
const char* const kUnicodeHelp =
    "Select this option to make new PST files as UNICODE PST files, to support this option higher version "
    "of MS Outlook should be installed on the system.";
const char* const kAnsiHelp =
    "Select this option to make new PST file as ANSI PST file, to support this option file size should be "
    "less than 2GB.";
const char* const kProfileHelp = "Select this option to attach new PST file(s) in selected outlook profile.";
constexpr int kProfileTipWidth = 400;

// Layout: the source line, then the options group, then the progress block.
constexpr int kGroupTop = 116;
constexpr int kRowHeight = 26;
constexpr int kRowGap = 30;
constexpr int kFirstRow = kGroupTop + 26;
// Five rows of 30 start at 142, so the progress block begins at 142 + 150 + 4 = 296 and the group
// box above it ends at 292. A sixth row needs the factor 5 raised.
constexpr int kProgressTop = kFirstRow + 5 * kRowGap + 4;
constexpr int kLineHeight = 16;
constexpr int kBarHeight = 8;
// "Split PST file" needs more room than the other bottom-bar buttons.
constexpr int kSplitExtraWidth = 20;

// Progress bars count in int. A count of 3000000000 becomes 2147483647 instead of turning
// negative, and positions are cut off at the same value, so they stay inside the range.
int BarValue(std::uint64_t count) {
    return static_cast<int>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(INT_MAX)));
}

}  // namespace

// The builders must run before PresetFormat and FillProfiles, which use the controls they create.
// The source's path, password, size and folders are copied here and keep these values for the life
// of the page; the split mode, date ranges and senders are read from the job only when a run
// starts.
COstrelPSTSplitDesPathDlg::COstrelPSTSplitDesPathDlg(WizardPage* parentPage)
    : WizardPage(parentPage, ChromeIds{.help = 1019, .close = 2, .minimise = 1032, .titleClose = 1016}) {
    setObjectName(QString("page%1").arg(kDestinationPage));
    const SplitJob& job = theApp().m_job;
    m_strSourcePath = job.m_strSourcePath;
    m_strSourcePassword = job.m_strSourcePassword;
    m_strSourceSize = job.m_strSourceSize;
    m_arrSelectedFolders = job.m_arrSelectedFolders;
    BuildSourceLine();
    BuildDestination();
    BuildPassword();
    BuildFormat();
    BuildEncryption();
    BuildProfile();
    BuildProgress();
    BuildNavigation();
    PresetFormat(job.m_nStoreKind);
    FillProfiles(job.m_arrProfileNames, job.m_strDefaultProfile);
}

COstrelPSTSplitDesPathDlg::~COstrelPSTSplitDesPathDlg() {
    // A run still going (the program ends) stops after its item; m_worker then waits for it.
    m_nRunning = 0;
}

void COstrelPSTSplitDesPathDlg::BuildSourceLine() {
    const QRect area = contentRect();
    auto* caption = new QLabel("Selected Source PST file:", this);
    caption->setGeometry(area.left(), area.top(), 160, 20);
    auto* source = add(1111, new LinkLabel(this));
    source->setText(QString::fromStdString(m_strSourcePath));
    // The tooltip gives the whole path even when the label has no room for it.
    source->setToolTip(source->text());
    source->setGeometry(area.left() + 160, area.top() + 2, area.width() - 160, kGroupTop - area.top() - 4);
    connect(source, &LinkLabel::clicked, this, [this](const QString& path) { services().ShowInFileManager(path); });
}

// The path box starts empty, and OnSplitPstFile refuses to start until it names something that
// exists. The box can be typed into as well as filled by the browse button.
void COstrelPSTSplitDesPathDlg::BuildDestination() {
    const QRect area = contentRect();
    auto* group = add(1113, new QGroupBox("Select directory path to save output PST file(s)", this));
    group->setGeometry(area.left(), kGroupTop, area.width(), kProgressTop - kGroupTop - 4);
    m_destination = add(1081, new QLineEdit(this));
    m_destination->setGeometry(area.left() + 14, kFirstRow, area.width() - 28 - 44, kRowHeight);
    auto* browse = add(1078, new ImageButton({}, 179, 180,
                                             "Click open folder button to select destination path to save new PST files.", this));
    browse->setGeometry(area.right() - 14 - 36, kFirstRow - 3, 36, kRowHeight + 6);
    connect(browse, &QPushButton::clicked, this, &COstrelPSTSplitDesPathDlg::OnBrowse);
}

void COstrelPSTSplitDesPathDlg::BuildPassword() {
    const QRect area = contentRect();
    const int top = kFirstRow + kRowGap;
    m_applyPassword = add(1031, new QCheckBox("Apply Password", this));
    m_applyPassword->setGeometry(area.left() + 14, top, 130, kRowHeight);
    m_password = add(1091, new QLineEdit(this));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(area.left() + 150, top, 200, kRowHeight);
    m_showPassword = add(1105, new QCheckBox("Show Password", this));
    m_showPassword->setGeometry(area.left() + 364, top, 130, kRowHeight);
    add(1023, new InfoButton(kPasswordHelp, this))->move(area.right() - 14 - 24, top + 1);
    connect(m_applyPassword, &QCheckBox::toggled, this, &COstrelPSTSplitDesPathDlg::ApplyPasswordChoice);
    connect(m_showPassword, &QCheckBox::toggled, this, [this](bool shown) {
        m_password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    // The toggled signal reports changes only, so the starting state, with the box unticked and
    // both password controls disabled, has to be set by hand.
    ApplyPasswordChoice();
}

// Neither radio is ticked here; PresetFormat does that. Id 1063 is the Unicode choice and 1062 the
// ANSI one, and ChosenOutputOptions asks only whether 1062 is ticked.
void COstrelPSTSplitDesPathDlg::BuildFormat() {
    const QRect area = contentRect();
    const int top = kFirstRow + 2 * kRowGap;
    auto* caption = new QLabel("PST Format Type:", this);
    caption->setGeometry(area.left() + 14, top, 130, kRowHeight);
    // Both radios share one parent, so ticking one unticks the other.
    auto* unicode = add(1063, new QRadioButton("MS Outlook 2003/2007", this));
    unicode->setGeometry(area.left() + 150, top, 170, kRowHeight);
    add(1121, new InfoButton(kUnicodeHelp, this))->move(area.left() + 322, top + 1);
    auto* ansi = add(1062, new QRadioButton("MS Outlook 2000/2002", this));
    ansi->setGeometry(area.left() + 364, top, 170, kRowHeight);
    add(1122, new InfoButton(kAnsiHelp, this))->move(area.right() - 14 - 24, top + 1);
}

void COstrelPSTSplitDesPathDlg::BuildEncryption() {
    const QRect area = contentRect();
    const int top = kFirstRow + 3 * kRowGap;
    auto* caption = new QLabel("Encryption Type:", this);
    caption->setGeometry(area.left() + 14, top, 130, kRowHeight);
    m_encryption = add(1073, new QComboBox(this));
    for (const EncryptionEntry& entry : kEncryptionEntries)
        m_encryption->addItem(entry.text, static_cast<int>(entry.kind));
    m_encryption->setCurrentIndex(0);
    m_encryption->setGeometry(area.left() + 150, top, 200, kRowHeight);
    add(1079, new InfoButton(kEncryptionHelp, this))->move(area.left() + 356, top + 1);
}

void COstrelPSTSplitDesPathDlg::BuildProfile() {
    const QRect area = contentRect();
    const int top = kFirstRow + 4 * kRowGap;
    m_addToProfile = add(1118, new QCheckBox("Add new PST file(s) in outlook profile", this));
    m_addToProfile->setGeometry(area.left() + 14, top, 290, kRowHeight);
    // Ticked before the signal is connected. That is enough, as the profile list made next is
    // enabled by default and so already agrees with the box.
    m_addToProfile->setChecked(true);
    m_profiles = add(1117, new QComboBox(this));
    m_profiles->setGeometry(area.left() + 310, top, area.width() - 310 - 14 - 32, kRowHeight);
    add(1077, new InfoButton(kProfileHelp, this, kProfileTipWidth))->move(area.right() - 14 - 24, top + 1);
    connect(m_addToProfile, &QCheckBox::toggled, m_profiles, &QWidget::setEnabled);
}

// Builds the two lines and two bars and hides them all. EnterRunState shows the wait text and the
// lines, and the bars appear only when StartFolders knows what there is to count.
void COstrelPSTSplitDesPathDlg::BuildProgress() {
    const QRect area = contentRect();
    auto* wait = add(1094, new QLabel("please wait for running process.", this));
    wait->setObjectName("waitText");
    wait->setStyleSheet("font-weight: bold;");
    wait->setGeometry(area.left(), kProgressTop, area.width(), kLineHeight);
    m_folderLine = add(1106, new QLabel(this));
    m_folderLine->setGeometry(area.left(), kProgressTop + 18, area.width(), kLineHeight);
    m_folderBar = add(1093, new QProgressBar(this));
    m_folderBar->setGeometry(area.left(), kProgressTop + 36, area.width(), kBarHeight);
    m_itemLine = add(1108, new QLabel(this));
    m_itemLine->setGeometry(area.left(), kProgressTop + 48, area.width(), kLineHeight);
    m_itemBar = add(1107, new QProgressBar(this));
    m_itemBar->setGeometry(area.left(), kProgressTop + 66, area.width(), kBarHeight);
    for (QProgressBar* bar : {m_folderBar, m_itemBar}) {
        bar->setTextVisible(false);
        bar->setValue(0);
    }
    // The casts give the list one element type; pointers to different widget classes would not
    // deduce.
    for (QWidget* widget : {static_cast<QWidget*>(wait), static_cast<QWidget*>(m_folderLine),
                            static_cast<QWidget*>(m_folderBar), static_cast<QWidget*>(m_itemLine),
                            static_cast<QWidget*>(m_itemBar)})
        widget->hide();
}

// Split and Stop share one slot, and only one of them is visible at a time: EnterRunState and
// LeaveRunState swap them.
void COstrelPSTSplitDesPathDlg::BuildNavigation() {
    auto* split = add(1082, NavButton("Split PST file", 203, 202, "Click Split PST file button to start splitting process.", kSlotNext));
    auto* stop = add(1083, NavButton("Stop", 171, 170, "Click Stop button to stop the running process.", kSlotNext));
    auto* back = add(1022, NavButton("Back", 138, 139, "Click back to get on the previous page", kSlotBack));
    auto* home = add(1020, NavButton("Home", 140, 141, "Click home to get on the home page of the software", kSlotHome));
    // Moves only the left edge, by 20, so the right edge stays in line with the bar. Back and Home
    // then move left by the same 20 to keep clear of the wider button.
    for (QWidget* wider : {split, stop}) wider->setGeometry(wider->geometry().adjusted(-kSplitExtraWidth, 0, 0, 0));
    for (QWidget* shifted : {back, home}) shifted->move(shifted->x() - kSplitExtraWidth, shifted->y());
    stop->hide();
    connect(split, &QPushButton::clicked, this, &COstrelPSTSplitDesPathDlg::OnSplitPstFile);
    connect(stop, &QPushButton::clicked, this, &COstrelPSTSplitDesPathDlg::OnStop);
    connect(back, &QPushButton::clicked, this, &COstrelPSTSplitDesPathDlg::OnBack);
    connect(home, &QPushButton::clicked, this, &COstrelPSTSplitDesPathDlg::OnHome);
}

// Unicode unless the source is ANSI; other store kinds leave the Unicode default.
void COstrelPSTSplitDesPathDlg::PresetFormat(int storeKind) {
    control<QRadioButton>(1063)->setChecked(true);
    // Ticking the ANSI radio unticks the Unicode one set just before, since the two exclude each
    // other.
    if (storeKind == store::kStoreAnsi) control<QRadioButton>(1062)->setChecked(true);
}

// The names in the split job's order; the default profile chosen when the list holds it under
// any case, else nothing chosen.
void COstrelPSTSplitDesPathDlg::FillProfiles(const std::vector<std::string>& names, const std::string& defaultProfile) {
    for (const std::string& name : names) m_profiles->addItem(QString::fromStdString(name));
    // findText gives -1 when no entry matches, and index -1 leaves the box without a choice. Its
    // text is then empty, and BuildRequest sets no profile.
    m_profiles->setCurrentIndex(m_profiles->findText(QString::fromStdString(defaultProfile), Qt::MatchFixedString));
}

void COstrelPSTSplitDesPathDlg::ApplyPasswordChoice() {
    // The typed password stays when the box is unticked; it is just not used.
    const bool apply = m_applyPassword->isChecked();
    m_password->setEnabled(apply);
    m_showPassword->setEnabled(apply);
}

void COstrelPSTSplitDesPathDlg::OnBrowse() {
    if (RefuseWhileRunning()) return;
    const QString picked = services().PickFolder(this, "Select location to select PST file(s).").trimmed();
    // An empty answer or a path that is not a directory leaves the text that was there.
    if (!picked.isEmpty() && QFileInfo(picked).isDir()) m_destination->setText(picked);
}

// Collects what the new files are to be like. The password stays empty while its box is unticked,
// which CreateOutputStore takes as no protection even if text is still in the field. A ticked ANSI
// radio is only a wish: FormatCode gives Unicode for a source at or above its size limit.
runs::OutputOptions COstrelPSTSplitDesPathDlg::ChosenOutputOptions() const {
    runs::OutputOptions options;
    if (m_applyPassword->isChecked()) options.password = m_password->text().toStdString();
    options.formatCode = runs::FormatCode(control<QRadioButton>(1062)->isChecked(), m_strSourceSize);
    options.encryptionCode = runs::EncryptionCode(static_cast<runs::Encryption>(m_encryption->currentData().toInt()));
    return options;
}

// Copies all the run needs while still on the UI thread, so the worker has no need to read a
// widget or the shared job for it. The date ranges are copied from behind the job's pointer and
// stay empty when it is null.
runs::SplitRequest COstrelPSTSplitDesPathDlg::BuildRequest() const {
    const SplitJob& job = theApp().m_job;
    runs::SplitRequest request;
    // The job keeps the mode as a plain number, so its values must agree with those of
    // runs::SplitMode.
    request.mode = static_cast<runs::SplitMode>(job.m_nSplitMode);
    request.sourcePath = m_strSourcePath;
    request.sourcePassword = m_strSourcePassword;
    request.selectedFolders = m_arrSelectedFolders;
    request.destination = m_destination->text().toStdString();
    request.output = ChosenOutputOptions();
    // Both conditions are needed: the box can be ticked while no profile is chosen.
    if (m_addToProfile->isChecked() && !m_profiles->currentText().isEmpty())
        request.profileName = m_profiles->currentText().toStdString();
    if (job.m_pDateRangeList != nullptr) request.dateRanges = *job.m_pDateRangeList;
    request.senderAddresses = job.m_arrSelectedSenderAddresses;
    return request;
}

void COstrelPSTSplitDesPathDlg::OnSplitPstFile() {
    if (RefuseWhileRunning()) return;
    const QString destination = m_destination->text();  // as typed: no trimming
    if (destination.isEmpty() || !QFileInfo::exists(destination)) {
        services().Notice(this, "Please select valid destination path to save new PST files.");
        return;
    }
    // Without this test a ticked box with an empty field would quietly produce files without a
    // password, because empty means none further on.
    if (m_applyPassword->isChecked() && m_password->text().isEmpty()) {
        services().Notice(this, "Please enter password for new PST files.");
        return;
    }
    runs::SplitRequest request = BuildRequest();
    // Comes before Start: m_nRunning has to be 1 and the page locked before the worker begins, or
    // the run could find the 0 left from the time before.
    EnterRunState();
    // The request is moved into the closure, so it lives as long as the worker's task does. The
    // time handed to RunSplit is read on the worker as the run begins.
    m_worker.Start([this, request = std::move(request)] {
        runs::RunSplit(*this, request, [] { return theApp().CreateSession(); }, std::time(nullptr));
    });
}

void COstrelPSTSplitDesPathDlg::OnStop() {
    // Once a stop has been accepted the flag is 0, and pressing the button again asks nothing.
    if (m_nRunning.load() != 1) return;
    if (services().AskYesNo(this, "Are you sure to stop the splitting process of PST file?", Services::Icon::Information))
        m_nRunning = 0;
}

void COstrelPSTSplitDesPathDlg::OnHome() {
    if (RefuseWhileRunning()) return;
    Home();
}

void COstrelPSTSplitDesPathDlg::OnBack() {
    if (RefuseWhileRunning()) return;
    Back();
}

// Tests m_inRunState and not m_nRunning, which is already 0 between an accepted stop and the end
// of the run. In that time the worker may still be busy, and leaving the page or starting a second
// run must be refused.
bool COstrelPSTSplitDesPathDlg::RefuseWhileRunning() {
    if (!m_inRunState) return false;
    services().Notice(this, kWaitMessage);
    return true;
}

// Counterpart of LeaveRunState; what is disabled or swapped here has to be undone there.
void COstrelPSTSplitDesPathDlg::EnterRunState() {
    m_inRunState = true;
    m_nRunning = 1;
    control(1094)->show();
    EnableChoices(false);
    control(1082)->hide();
    control(1083)->show();
    m_folderLine->show();
    m_itemLine->show();
}

// Brings the page back to its state before the run, on the UI thread, for both ways a run can end.
// Setting m_nRunning to 0 here also makes a late press of Stop do nothing.
void COstrelPSTSplitDesPathDlg::LeaveRunState() {
    m_nRunning = 0;
    EnableChoices(true);
    control(1082)->show();
    control(1083)->hide();
    for (int id : {1094, 1106, 1108}) control(id)->hide();
    for (QProgressBar* bar : {m_folderBar, m_itemBar}) {
        bar->hide();
        // Put back to 0 so that the next run does not open with the last one's progress.
        bar->setValue(0);
    }
    m_inRunState = false;
}

// Home, Back, Close and every choice of the run. The password and profile boxes follow only while
// their check boxes are ticked: otherwise they stay disabled.
void COstrelPSTSplitDesPathDlg::EnableChoices(bool enabled) {
    // Id 2 is the Close button. Stop, 1083, is not in the list, because it has to work during a
    // run.
    for (int id : {1020, 1022, 2, 1078, 1081, 1031, 1062, 1063, 1073, 1118}) control(id)->setEnabled(enabled);
    if (m_applyPassword->isChecked()) {
        m_password->setEnabled(enabled);
        m_showPassword->setEnabled(enabled);
    }
    if (m_addToProfile->isChecked()) m_profiles->setEnabled(enabled);
}

// The lambda here and in the methods below captures by reference, so it depends on RunOnUiThread
// not returning before the lambda has run.
void COstrelPSTSplitDesPathDlg::StartFolders(std::size_t folderCount) {
    m_worker.RunOnUiThread([&] {
        for (QLabel* line : {m_folderLine, m_itemLine}) {
            line->clear();
            line->show();
        }
        m_itemBar->show();
        // The range is set before any value, since a progress bar ignores values outside its
        // current range.
        m_folderBar->setRange(0, BarValue(folderCount));
        m_folderBar->setValue(0);
        // With a single folder this bar would tell nothing, so only the item bar is shown.
        m_folderBar->setVisible(folderCount != 1);
    });
}

void COstrelPSTSplitDesPathDlg::StartFolder(std::size_t position, const std::string& line) {
    m_worker.RunOnUiThread([&] {
        m_folderLine->clear();
        m_folderLine->setText(QString::fromStdString(line));
        // The position is that of the folder now starting: with 4 folders the bar is already full
        // when the fourth begins, and the item bar shows how far that one has come.
        m_folderBar->setValue(BarValue(position));
    });
}

// Starts the item bar afresh for a new count. A count of 0 makes the range 0 to 0, which Qt draws
// as a busy indicator.
void COstrelPSTSplitDesPathDlg::StartItems(std::uint32_t count) {
    m_worker.RunOnUiThread([&] {
        m_itemBar->setRange(0, BarValue(count));
        m_itemBar->setValue(0);
    });
}

void COstrelPSTSplitDesPathDlg::ItemLine(const std::string& line) {
    m_worker.RunOnUiThread([&] { m_itemLine->setText(QString::fromStdString(line)); });
}

void COstrelPSTSplitDesPathDlg::ItemPosition(std::uint32_t position) {
    m_worker.RunOnUiThread([&] { m_itemBar->setValue(BarValue(position)); });
}

// The run state is left first, so the wait text, bars and Stop button are gone before the
// completion dialog opens. The page goes home only after the dialog call has returned.
void COstrelPSTSplitDesPathDlg::Finish(const runs::RunReport& report) {
    m_worker.RunOnUiThread([&] {
        LeaveRunState();
        ShowCompletionDialog(this, report);
        Home();
    });
}

// The other end of a run, with a notice in place of the completion dialog. It follows the same
// order as Finish, so the controls are released before the user sees the message.
void COstrelPSTSplitDesPathDlg::StoppedEarly(const std::string& message) {
    m_worker.RunOnUiThread([&] {
        LeaveRunState();
        services().Notice(this, QString::fromStdString(message));
        Home();
    });
}
