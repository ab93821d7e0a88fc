#pragma once
// What the tests of the run pages share: what a control shows, the items of an output as the
// engine reads them back, the completion dialog answered, and the wizard driven from the main
// page to the tree page with one split option chosen.

#include "../app/modal_driver.h"
#include "../selection/page_fixture.h"
#include "app/image_button.h"
#include "results/completion_dialog.h"
#include "runs/folder_walk.h"
#include "selection/folder_tree_page.h"
#include "source/info_page.h"
#include "source/main_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace run_page_test {

using selection_test::SamplePath;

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
    auto* button = qobject_cast<ImageButton*>(control);
    return button == nullptr ? QString() : QString("%1/%2").arg(button->image()).arg(button->hotImage());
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
        shown = WhenModal<COstrelNewPSTFilesDlg>([this](COstrelNewPSTFilesDlg* dialog) {
            auto* list = dialog->control<QTableWidget>(1049);
            for (int row = 0; row < list->rowCount(); ++row) files << list->item(row, 0)->text();
            folder = dialog->control<QLabel>(1109)->text();
            failuresShown = !dialog->control(COstrelNewPSTFilesDlg::kFailureNote)->isHidden();
            QTest::mouseClick(dialog->control(1019), Qt::LeftButton);
        });
    }
};

// The wizard from the main page on aspose-source.pst to the tree page, and Next there with the
// split option `optionId` chosen; null when a page on the way did not open.
inline COstrelPSTFileSplitOptionDlg* OpenTreePageAndChoose(CQuoravelProjDlg& main, int optionId) {
    main.show();
    main.control<QLineEdit>(1018)->setText(QString::fromStdString(SamplePath("aspose-source.pst")));
    main.OnNext();
    if (main.infoPage() == nullptr) return nullptr;
    main.infoPage()->OnNext();
    auto* tree = dynamic_cast<COstrelPSTFileSplitOptionDlg*>(main.infoPage()->treePage());
    if (tree == nullptr) return nullptr;
    tree->control<QRadioButton>(optionId)->click();
    tree->OnNext();
    return tree;
}

}  // namespace run_page_test
