// The completion dialog lists the outputs and says what could not be done.

#include "wizard/shell/quoravel_app.h"
#include "wizard/results/completion_dialog.h"
#include "wizard/shell/elided_cells.h"
#include "support/scripted_services.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace wizard;

// Each test builds its own dialog without a parent and reaches the controls by their numeric ids.
// The scripted services stand in for the desktop, so an opened folder is recorded in them and can
// be compared.
class CompletionDialogTest : public QObject {
    Q_OBJECT
    ScriptedServices services;

    // Reads the first column from top to bottom, so comparing the result checks the order of the
    // outputs as well as their paths.
    static QStringList Rows(COstrelNewPSTFilesDlg& dialog) {
        QStringList rows;
        auto* list = dialog.control<QTableWidget>(1049);
        for (int row = 0; row < list->rowCount(); ++row) rows << list->item(row, 0)->text();
        return rows;
    }

private slots:
    // Assigning a fresh object drops what the previous test recorded. The application is given
    // only the address of this member, so the services must stay alive until cleanup.
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
    }
    // Takes the pointer back after each test, so that the application never holds the address of a
    // destroyed test object.
    void cleanup() { theApp().SetServices(nullptr); }

    void listsTheOutputsInOrderUnderTheFolderLink() {
        COstrelNewPSTFilesDlg dialog(nullptr);
        const std::vector<std::string> outputs = {"/out/SizeBased_Dec-15-2026(02-10-00-AM)/SizeBased1.pst",
                                                  "/out/SizeBased_Dec-15-2026(02-10-00-AM)/SizeBased2.pst"};
        dialog.SetContents("/out/SizeBased_Dec-15-2026(02-10-00-AM)/", outputs);
        QCOMPARE(dialog.windowTitle(), QString("Quoravel x64 v2.0"));
        QCOMPARE(dialog.control<QLabel>(1109)->text(), QString("/out/SizeBased_Dec-15-2026(02-10-00-AM)/"));
        QCOMPARE(Rows(dialog), QStringList({QString::fromStdString(outputs[0]), QString::fromStdString(outputs[1])}));
        auto* list = dialog.control<QTableWidget>(1049);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QString("PST File Name"));
        QVERIFY(list->horizontalHeader()->stretchLastSection());  // the column fills the list
        QCOMPARE(list->item(0, 0)->toolTip(), QString::fromStdString(outputs[0]));
        QVERIFY(!list->item(0, 0)->icon().isNull());
        QCOMPARE(dialog.control<QPushButton>(1019)->text(), QString("OK"));
        QCOMPARE(dialog.control(1019)->toolTip(), QString("OK"));
        // The dialog is not shown in this test, so isVisible would be false for every child.
        // isVisibleTo tells whether the note would appear once the dialog is shown.
        QVERIFY(!dialog.control(COstrelNewPSTFilesDlg::kFailureNote)->isVisibleTo(&dialog));

        // Setting the contents again replaces them (the dialog keeps its own copy).
        dialog.SetContents("/out/", {});
        QCOMPARE(Rows(dialog), QStringList());
        QCOMPARE(dialog.control<QLabel>(1109)->text(), QString("/out/"));
    }

    // The outputs of a run share a long folder: each row still shows its own file name (the path
    // is cut in the middle, not at the end), and the whole path as tool tip.
    void longOutputFoldersStillShowEachFileName() {
        // The folder alone comes to 178 characters: 14 for the start, 3 times 43 for the repeated
        // part and 35 for the stamped folder. That is meant to be far wider than the list, so that
        // each row has to be cut.
        const QString folder = "/home/someone/" + QString("Archived mail of the years before the move/").repeated(3) +
                               "SizeBased_Dec-15-2026(02-10-00-AM)/";
        std::vector<std::string> outputs;
        for (const char* name : {"SizeBasedSplit0.pst", "SizeBasedSplit1.pst", "SizeBasedSplit12.pst"})
            outputs.push_back((folder + name).toStdString());
        COstrelNewPSTFilesDlg dialog(nullptr);
        dialog.SetContents(folder.toStdString(), outputs);
        dialog.show();
        // The column and viewport widths compared below are meaningful only once the window is
        // exposed and its layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = dialog.control<QTableWidget>(1049);
        QVERIFY(list->columnWidth(0) <= list->viewport()->width());
        auto* cells = qobject_cast<ElidedCells*>(list->itemDelegate());
        QVERIFY(cells != nullptr);
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row) {
            const QString path = QString::fromStdString(outputs[row]);
            const QString text = cells->shownText(list->model()->index(row, 0));
            // U+2026 is the ellipsis. Requiring it together with the start of the path and the
            // complete file name proves that the cut lies between the two.
            QVERIFY2(text.contains(QChar(0x2026)) && text.startsWith("/home/") &&
                         text.endsWith("/" + QFileInfo(path).fileName()),
                     qPrintable(text));
            QCOMPARE(list->item(row, 0)->toolTip(), path);
            shown << text;
        }
        // removeDuplicates returns how many entries it removed, so 0 means that all three rows
        // read differently, even SizeBasedSplit1.pst and SizeBasedSplit12.pst.
        QCOMPARE(shown.removeDuplicates(), 0);
    }

    void theFolderLinkOpensTheFileManagerAndKeepsTheDialog() {
        COstrelNewPSTFilesDlg dialog(nullptr);
        dialog.SetContents("/out/run/", {});
        dialog.show();
        QTest::mouseClick(dialog.control(1109), Qt::LeftButton);
        QCOMPARE(services.shownInFileManager, QStringList{"/out/run/"});
        QVERIFY(dialog.isVisible());
    }

    void onlyOkCloses() {
        COstrelNewPSTFilesDlg dialog(nullptr);
        dialog.show();
        // A plain QDialog rejects on Escape and presses its default button on Return or Enter.
        // Each key goes to the dialog and to the OK button itself, because a focused button may
        // handle keys on its own.
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(&dialog, Qt::Key(key));
            QTest::keyClick(dialog.control(1019), Qt::Key(key));
        }
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.control(1019), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void sumsUpWhatWasSelectedCopiedAndLeftOut() {
        runs::RunReport report;
        report.outputFolder = "/out/run/";
        report.outputs = {"/out/run/DateRangeBased.pst"};
        report.itemsSelected = 20;
        report.itemsCopied = 2;
        // The counts add up: 2 copied and 18 without a date make the 20 selected. The summary
        // names the reason for the difference, and items left out this way are no failure, so the
        // failure note stays hidden.
        report.itemsLeftOut[runs::LeftOut::kNoDate] = 18;
        COstrelNewPSTFilesDlg dialog(nullptr);
        dialog.SetReport(report);
        auto* summary = dialog.control<QLabel>(COstrelNewPSTFilesDlg::kSummary);
        QVERIFY(summary->isVisibleTo(&dialog));
        QCOMPARE(summary->text(), QString("Copied 2 of the 20 items in the selected folders. "
                                          "18 items have no date and match no range."));
        QVERIFY(!dialog.control(COstrelNewPSTFilesDlg::kFailureNote)->isVisibleTo(&dialog));
    }

    void saysWhatCouldNotBeDone() {
        runs::RunReport report;
        report.outputFolder = "/out/run/";
        report.outputs = {"/out/run/DateRangeBased.pst"};
        // Two items, one folder and one profile entry give three sentences in the note, in plural
        // or singular by their counts, and four lines in the list.
        report.itemsNotCopied.Add("\\\\Outlook\\Inbox: item 3 (Lunch): block 0x1A4 fails its CRC");
        report.itemsNotCopied.Add("\\\\Outlook\\Inbox: item 7: block 0x2C0 fails its CRC");
        report.foldersStoppedEarly.Add("\\\\Outlook\\Sent Items: the contents table is damaged");
        report.profileNotAttached.Add("/out/run/DateRangeBased.pst: profile Outlook is missing");
        COstrelNewPSTFilesDlg dialog(nullptr);
        dialog.SetReport(report);
        auto* note = dialog.control<QLabel>(COstrelNewPSTFilesDlg::kFailureNote);
        QVERIFY(note->isVisibleTo(&dialog));
        QVERIFY2(note->text().contains("2 items could not be copied."), qPrintable(note->text()));
        QVERIFY(note->text().contains("1 folder could not be copied completely."));
        QVERIFY(note->text().contains("1 output file could not be added to the mail profile."));
        // No output failed to be created in this report, so the note must not mention creation at
        // all.
        QVERIFY(!note->text().contains("created"));
        auto* failures = dialog.control<QListWidget>(COstrelNewPSTFilesDlg::kFailureList);
        QCOMPARE(failures->count(), 4);
        // The stopped folder comes first in the list although the items were added to the report
        // before it.
        QCOMPARE(failures->item(0)->text(), QString("\\\\Outlook\\Sent Items: the contents table is damaged"));
        QCOMPARE(Rows(dialog), QStringList{"/out/run/DateRangeBased.pst"});
    }
};

QTEST_MAIN(CompletionDialogTest)
#include "completion_dialog_qtest.moc"
