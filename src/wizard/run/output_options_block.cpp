/*
 * Creates the output choices shared by the run pages and reads them back as a split request. The
 * constructor fixes the frame first, and each row's position is computed from it. Signals between
 * the controls keep the password and profile fields in step with their check boxes, while
 * SetEnabled locks and unlocks the choices around a run. Request reads the controls when it is
 * called and joins them to the rule and source of the job passed in, so the widgets themselves are
 * the only store of the user's choices.
 */
#include "wizard/run/output_options_block.h"

#include "wizard/shell/image_button.h"
#include "wizard/shell/info_button.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace wizard {

namespace {

const char* const kGroupTitle = "Select directory path to save output PST file(s)";
const char* const kPasswordHelp =
    "Select this option to apply password for all new pst files, same password will apply to all pst files.";
const char* const kEncryptionHelp =
    "This is a special property of MS Outlook PST file, which create new PST file(s) in compressed "
    "mode.Compressable Encryption mode option encodes your .pst file in a format that allows compression, "
    "but the .pst file is compressed only if you have a compression program on your computer. Best "
    "Encryption option encodes your .pst file in a format that offers increased protection. If you have a "
    "disk-compression program, the .pst file can be compressed. No Encryption option does not encode your "
    ".pst file.";
const char* const kProfileHelp = "Select this option to attach new PST file(s) in selected outlook profile.";
constexpr int kProfileTipWidth = 400;

// Rows inside the group: a caption or check box in the first column, the choice from the second.
constexpr int kFirstRowOffset = 26;
// Five rows have to fit the group: the last starts at 26 + 4 * 30 = 146 and ends at 172, inside
// kHeight's 176. A new row or a wider gap needs a taller group.
constexpr int kRowGap = 30;
constexpr int kRowHeight = 26;
constexpr int kSecondColumn = 136;  // from the row's left edge
constexpr int kThirdColumn = 350;
constexpr int kInfoWidth = 24;

}  // namespace

OutputOptionsBlock::OutputOptionsBlock(QWidget* page, const AddControl& add, const OutputOptionIds& ids,
                                       std::span<const EncryptionEntry> encryptionKinds, QPoint topLeft, int width,
                                       const QString& browseTitle)
    : m_frame(topLeft, QSize(width, kHeight)) {
    // The group box is a sibling of the other controls, not their parent. It is created first so
    // that the later ones stack above it, and their positions are page coordinates.
    auto* group = new QGroupBox(kGroupTitle, page);
    add(ids.group, group);
    group->setGeometry(m_frame);
    BuildDestination(page, add, browseTitle);
    BuildPassword(page, add, ids.passwordInfo);
    BuildFormat(page, add);
    BuildEncryption(page, add, ids.encryptionList, ids.encryptionInfo, encryptionKinds);
    BuildProfile(page, add, ids.profileInfo);
}

// The row's enum value is its index from the top, so the enum order is the order on screen. For a
// frame at 116, kFormatRow (2) gives 116 + 26 + 60 = 202.
QRect OutputOptionsBlock::RowRect(Row row) const {
    return QRect(m_frame.left() + 14, m_frame.top() + kFirstRowOffset + row * kRowGap, m_frame.width() - 28, kRowHeight);
}

void OutputOptionsBlock::BuildDestination(QWidget* page, const AddControl& add, const QString& browseTitle) {
    const QRect row = RowRect(kDestinationRow);
    m_destination = new QLineEdit(page);
    add(1081, m_destination);
    // Stops 44 pixels short of the row's right edge to leave room for the 36-pixel browse button
    // and a small gap.
    m_destination->setGeometry(row.adjusted(0, 0, -44, 0));
    auto* browse = new ImageButton({}, 179, 180, "Click open folder button to select destination path to save new PST files.", page);
    add(1078, browse);
    browse->setGeometry(row.right() - 36, row.top() - 3, 36, kRowHeight + 6);
    m_browse = browse;
    // Only a folder that is there replaces the destination; a cancelled or wrong pick leaves it.
    QObject::connect(browse, &QPushButton::clicked, m_destination, [page, destination = m_destination, browseTitle] {
        // The handler captures the widgets and not this block: pages build a temporary block and
        // assign it to their member, so a captured this would dangle. The same holds for the Show
        // Password handler. Only the picked path is trimmed; a typed one is kept as it is.
        const QString picked = theApp().services().PickFolder(page, browseTitle).trimmed();
        if (!picked.isEmpty() && QFileInfo(picked).isDir()) destination->setText(picked);
    });
}

void OutputOptionsBlock::BuildPassword(QWidget* page, const AddControl& add, int infoId) {
    const QRect row = RowRect(kPasswordRow);
    m_applyPassword = new QCheckBox("Apply Password", page);
    add(1031, m_applyPassword);
    m_applyPassword->setGeometry(row.left(), row.top(), 130, kRowHeight);
    m_password = new QLineEdit(page);
    add(1091, m_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(row.left() + kSecondColumn, row.top(), 200, kRowHeight);
    m_showPassword = new QCheckBox("Show Password", page);
    add(1105, m_showPassword);
    m_showPassword->setGeometry(row.left() + kThirdColumn, row.top(), 130, kRowHeight);
    auto* info = new InfoButton(kPasswordHelp, page);
    add(infoId, info);
    info->move(row.right() - kInfoWidth, row.top() + 1);
    // The typed password stays when the box is unticked; it is just not used.
    for (QWidget* follower : {static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_showPassword)}) {
        QObject::connect(m_applyPassword, &QCheckBox::toggled, follower, &QWidget::setEnabled);
        // The signal fires only on a change, and the check box starts unticked, so the first
        // disabled state has to be set by hand.
        follower->setEnabled(false);
    }
    QObject::connect(m_showPassword, &QCheckBox::toggled, m_password, [password = m_password](bool shown) {
        password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
}

void OutputOptionsBlock::BuildFormat(QWidget* page, const AddControl& add) {
    const QRect row = RowRect(kFormatRow);
    auto* caption = new QLabel("PST Format Type:", page);
    caption->setGeometry(row.left(), row.top(), 130, kRowHeight);
    // Both radios share one parent, so ticking one unticks the other.
    m_unicode = new QRadioButton("MS Outlook 2003/2007", page);
    add(1063, m_unicode);
    m_unicode->setGeometry(row.left() + kSecondColumn, row.top(), 170, kRowHeight);
    m_ansi = new QRadioButton("MS Outlook 2000/2002", page);
    add(1062, m_ansi);
    m_ansi->setGeometry(row.left() + kThirdColumn, row.top(), 170, kRowHeight);
    m_unicode->setChecked(true);
}

void OutputOptionsBlock::BuildEncryption(QWidget* page, const AddControl& add, int listId, int infoId,
                                         std::span<const EncryptionEntry> kinds) {
    const QRect row = RowRect(kEncryptionRow);
    auto* caption = new QLabel("Encryption Type:", page);
    caption->setGeometry(row.left(), row.top(), 130, kRowHeight);
    m_encryption = new QComboBox(page);
    add(listId, m_encryption);
    for (const EncryptionEntry& entry : kinds) m_encryption->addItem(entry.text, static_cast<int>(entry.kind));
    // Makes the page's first entry the default: no encryption on the destination page,
    // compressible on the size page.
    m_encryption->setCurrentIndex(0);
    m_encryption->setGeometry(row.left() + kSecondColumn, row.top(), 200, kRowHeight);
    auto* info = new InfoButton(kEncryptionHelp, page);
    add(infoId, info);
    info->move(row.left() + kSecondColumn + 206, row.top() + 1);
}

void OutputOptionsBlock::BuildProfile(QWidget* page, const AddControl& add, int infoId) {
    const QRect row = RowRect(kProfileRow);
    m_addToProfile = new QCheckBox("Add new PST file(s) in outlook profile", page);
    add(1118, m_addToProfile);
    m_addToProfile->setGeometry(row.left(), row.top(), 290, kRowHeight);
    // Ticked before the signal is connected, which is fine because a new combo box is already
    // enabled and so matches the tick.
    m_addToProfile->setChecked(true);
    m_profiles = new QComboBox(page);
    add(1117, m_profiles);
    // The list starts 6 pixels after the 290-pixel check box and gives up 32 pixels at the right,
    // where the info button sits.
    m_profiles->setGeometry(row.left() + 296, row.top(), row.width() - 296 - 32, kRowHeight);
    auto* info = new InfoButton(kProfileHelp, page, kProfileTipWidth);
    add(infoId, info);
    info->move(row.right() - kInfoWidth, row.top() + 1);
    QObject::connect(m_addToProfile, &QCheckBox::toggled, m_profiles, &QWidget::setEnabled);
}

void OutputOptionsBlock::PresetFormat(int storeKind) {
    // Going back to Unicode first makes the result depend on storeKind alone and not on what was
    // ticked before; ticking ANSI then unticks Unicode.
    m_unicode->setChecked(true);
    if (storeKind == store::kStoreAnsi) m_ansi->setChecked(true);
}

void OutputOptionsBlock::FillProfiles(const std::vector<std::string>& names, const std::string& defaultProfile) {
    // Names are added to those already in the list, so a second call would show them twice.
    for (const std::string& name : names) m_profiles->addItem(QString::fromStdString(name));
    // Adding the first name to an empty list selects it, so a default that is not found must clear
    // that: findText then returns -1, and setCurrentIndex(-1) leaves nothing chosen. ChosenProfile
    // then gives no profile even though the box is ticked.
    m_profiles->setCurrentIndex(m_profiles->findText(QString::fromStdString(defaultProfile), Qt::MatchFixedString));
}

QString OutputOptionsBlock::Destination() const { return m_destination->text(); }

bool OutputOptionsBlock::ApplyPassword() const { return m_applyPassword->isChecked(); }

QString OutputOptionsBlock::Password() const { return m_password->text(); }

runs::SplitRequest OutputOptionsBlock::Request(const SplitJob& job) const {
    runs::SplitRequest request;
    request.mode = static_cast<runs::SplitMode>(job.m_nSplitMode);
    request.sourcePath = job.m_strSourcePath;
    request.sourcePassword = job.m_strSourcePassword;
    request.selectedFolders = job.m_arrSelectedFolders;
    // A job without a date range list leaves the request's ranges as they were constructed;
    // otherwise the list's contents are assigned to the request.
    if (job.m_pDateRangeList != nullptr) request.dateRanges = *job.m_pDateRangeList;
    request.senderAddresses = job.m_arrSelectedSenderAddresses;
    request.destination = Destination().toStdString();
    // The size comes from the job passed in, so the page decides which source the format rule is
    // applied to.
    request.output = Chosen(job.m_strSourceSize);
    request.profileName = ChosenProfile();
    return request;
}

runs::OutputOptions OutputOptionsBlock::Chosen(const std::string& sourceSize) const {
    runs::OutputOptions options;
    // Password text that does not apply is left out here, so the request never carries it.
    if (ApplyPassword()) options.password = Password().toStdString();
    options.formatCode = runs::FormatCode(m_ansi->isChecked(), sourceSize);
    // The item's data holds the kind, which is why the two pages can order their lists differently
    // and still get the same code for the same choice.
    options.encryptionCode = runs::EncryptionCode(static_cast<runs::Encryption>(m_encryption->currentData().toInt()));
    return options;
}

std::optional<std::string> OutputOptionsBlock::ChosenProfile() const {
    if (!m_addToProfile->isChecked() || m_profiles->currentText().isEmpty()) return std::nullopt;
    return m_profiles->currentText().toStdString();
}

// The info buttons are not in this list, so their help stays available during a run.
void OutputOptionsBlock::SetEnabled(bool enabled) {
    for (QWidget* choice : {m_browse, static_cast<QWidget*>(m_destination), static_cast<QWidget*>(m_applyPassword),
                            static_cast<QWidget*>(m_ansi), static_cast<QWidget*>(m_unicode),
                            static_cast<QWidget*>(m_encryption), static_cast<QWidget*>(m_addToProfile)})
        choice->setEnabled(enabled);
    // With the box unticked these two are already disabled, and enabling them after a run would
    // break the link with the check box. The boxes are locked during a run, so the user cannot
    // change the tick between the two calls.
    if (m_applyPassword->isChecked()) {
        m_password->setEnabled(enabled);
        m_showPassword->setEnabled(enabled);
    }
    if (m_addToProfile->isChecked()) m_profiles->setEnabled(enabled);
}

}  // namespace wizard
