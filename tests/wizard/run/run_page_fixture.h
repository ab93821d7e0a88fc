#pragma once
// What the tests of the run pages share: the split job and the page chain a page opens on, a
// table of controls as a page starts, the items of an output as the engine reads them back, the
// completion dialog answered, and the wizard driven from the main page to the tree page with one
// split option chosen.

#include "wizard/shell/image_button.h"
#include "wizard/results/completion_dialog.h"
#include "runs/folder_walk.h"
#include "wizard/selection/folder_tree_page.h"
#include "wizard/source/info_page.h"
#include "wizard/source/main_page.h"
#include "support/modal_driver.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"
#include "wizard/composition.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace run_page_test {

using test_support::SamplePath;
using test_support::StandInPage;

const QString kPasswordHelp =
    "Select this option to apply password for all new pst files, same password will apply to all pst files.";
const QString kEncryptionHelp =
    "This is a special property of MS Outlook PST file, which create new PST file(s) in compressed mode.Compressable "
    "Encryption mode option encodes your .pst file in a format that allows compression, but the .pst file is "
    "compressed only if you have a compression program on your computer. Best Encryption option encodes your .pst "
    "file in a format that offers increased protection. If you have a disk-compression program, the .pst file can "
    "be compressed. No Encryption option does not encode your .pst file.";
const QString kProfileHelp = "Select this option to attach new PST file(s) in selected outlook profile.";

// Scripted services that also keep the folder picker's titles.
class PickerServices : public ScriptedServices {
public:
    QStringList folderTitles;

    QString PickFolder(QWidget* owner, const QString& title) override {
        folderTitles << title;
        return ScriptedServices::PickFolder(owner, title);
    }
};

// The base of a run page's test: a profile registry of its own, and for each test the split job
// of aspose-source.pst or another source (every folder selected, two profiles), a scratch
// destination and the page chain the page under test opens in.
class RunPageTest : public QObject {
protected:
    PickerServices services;
    QTemporaryDir config;
    std::unique_ptr<QTemporaryDir> destination;
    std::unique_ptr<StandInPage> mainPage;  // the root of the chain, where Home lands
    std::unique_ptr<StandInPage> parent;

    void StartTestCase() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        wizard::RegisterWizardPages();
    }
    void StartTest(runs::SplitMode mode, const std::string& source = SamplePath("aspose-source.pst")) {
        services = PickerServices{};
        wizard::theApp().SetServices(&services);
        wizard::theApp().SetSessionFactory({});
        test_support::LoadSourceAt(source);
        wizard::SplitJob& job = wizard::theApp().m_job;
        job.m_strSourceSize = "1287168";
        job.m_nStoreKind = store::kStoreUnicode;
        job.m_nSplitMode = mode;
        job.m_arrProfileNames = {"Outlook", "Work"};
        job.m_strDefaultProfile = "Outlook";
        destination = std::make_unique<QTemporaryDir>();
        mainPage = std::make_unique<StandInPage>(nullptr, 102);
        parent = std::make_unique<StandInPage>(mainPage.get(), 164);
    }
    void EndTest() {
        parent.reset();
        mainPage.reset();
        wizard::theApp().SetServices(nullptr);
    }
    QString Destination() const { return destination->path(); }
};

// What a control shows: a button's or label's text, a group's title, a list's entries.
inline QString TextOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries.join('|');
    }
    return {};
}

// A check box's or radio's tick, a list's chosen entry, a bar's position; else empty.
inline QString StateOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control); button != nullptr && button->isCheckable())
        return button->isChecked() ? "ticked" : "unticked";
    if (auto* list = qobject_cast<QComboBox*>(control)) return "chosen: " + list->currentText();
    if (auto* bar = qobject_cast<QProgressBar*>(control)) return "at " + QString::number(bar->value());
    return {};
}

inline QString ImagesOf(QWidget* control) {
    auto* button = qobject_cast<wizard::ImageButton*>(control);
    return button == nullptr ? QString() : QString("%1/%2").arg(button->image()).arg(button->hotImage());
}

// A table of controls as a page starts: id, text, tool tip, visible, enabled, state and images.
inline void AddControlColumns() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("images");
}
inline void AddControlRow(int id, const QString& text, const QString& tip, bool visible, bool enabled,
                          const QString& state = {}, const QString& images = {}) {
    QTest::newRow(QByteArray::number(id).constData()) << id << text << tip << visible << enabled << state << images;
}
// Checks the control of the table's current row on `page`.
inline void VerifyControlRow(const wizard::QuoravelDialog& page) {
    QFETCH(int, id);
    QWidget* control = page.control(id);
    QVERIFY(control != nullptr);
    QTEST(TextOf(control), "text");
    QTEST(control->toolTip(), "toolTip");
    QTEST(control->isVisible(), "visible");
    QTEST(control->isEnabled(), "enabled");
    QTEST(StateOf(control), "state");
    QTEST(ImagesOf(control), "images");
}

// The items of a PST as the engine reads them back.
inline std::uint64_t ItemsIn(const std::string& path) {
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const auto walk = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder());
    session->CloseSession();
    return walk.totalItems;
}

// Answers the completion dialog with OK once it is up; keeps the files it listed.
struct CompletionAnswer {
    QStringList files;
    QString folder;
    bool failuresShown = false;
    std::shared_ptr<bool> shown;

    void ExpectIt() {
        shown = WhenModal<wizard::COstrelNewPSTFilesDlg>([this](wizard::COstrelNewPSTFilesDlg* dialog) {
            auto* list = dialog->control<QTableWidget>(1049);
            for (int row = 0; row < list->rowCount(); ++row) files << list->item(row, 0)->text();
            folder = dialog->control<QLabel>(1109)->text();
            failuresShown = !dialog->control(wizard::COstrelNewPSTFilesDlg::kFailureNote)->isHidden();
            QTest::mouseClick(dialog->control(1019), Qt::LeftButton);
        });
    }
};

// The wizard from the main page on aspose-source.pst to the tree page, and Next there with the
// split option `optionId` chosen; null when a page on the way did not open.
inline wizard::COstrelPSTFileSplitOptionDlg* OpenTreePageAndChoose(wizard::CQuoravelProjDlg& main, int optionId) {
    main.show();
    main.control<QLineEdit>(1018)->setText(QString::fromStdString(SamplePath("aspose-source.pst")));
    main.OnNext();
    if (main.infoPage() == nullptr) return nullptr;
    main.infoPage()->OnNext();
    auto* tree = dynamic_cast<wizard::COstrelPSTFileSplitOptionDlg*>(main.infoPage()->treePage());
    if (tree == nullptr) return nullptr;
    tree->control<QRadioButton>(optionId)->click();
    tree->OnNext();
    return tree;
}

}  // namespace run_page_test
