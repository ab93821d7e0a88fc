// Takes the README's screenshots of the destination page and the size page, idle and running, and
// of the completion dialog after a real run on aspose-source.pst, when QUORAVEL_SCREENSHOT_DIR
// names a folder (run it under a real X server such as Xvfb for real fonts); otherwise it skips.

#include "wizard/shell/style.h"
#include "wizard/results/completion_dialog.h"
#include "wizard/run/destination_page.h"
#include "wizard/run/size_page.h"
#include "support/modal_driver.h"
#include "support/item_gate.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include "support/screenshot.h"

using namespace wizard;
using namespace test_support;

class RunScreenshots : public QObject {
    Q_OBJECT
    QString folder;
    QTemporaryDir config;
    ScriptedServices services;

    void Save(QWidget& window, const char* name) { QVERIFY(test_support::SaveScreenshot(window, folder, name)); }

private slots:
    void initTestCase() {
        folder = StartScreenshots(services);
        if (folder.isEmpty()) QSKIP("set QUORAVEL_SCREENSHOT_DIR to take the screenshots");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        RegisterWizardPages();  // the completion dialog ends a run
        LoadSource("aspose-source.pst");
        SplitJob& job = theApp().m_job;
        job.m_nStoreKind = store::kStoreUnicode;
        job.m_strSourceSize = std::to_string(QFileInfo(QString::fromStdString(job.m_strSourcePath)).size());
        job.m_nSplitMode = runs::kSplitSinglePst;
        job.m_arrProfileNames = {"Outlook"};
        job.m_strDefaultProfile = "Outlook";
    }

    void destinationPageIdleRunningAndDone() {
        QTemporaryDir destination(QDir::tempPath() + "/Split-XXXXXX");
        StandInPage mainPage(nullptr, 102);
        COstrelPSTSplitDesPathDlg page(&mainPage);
        page.control<QLineEdit>(1081)->setText(destination.path());
        Save(page, "destination_page.png");

        // The worker holds at the fourth item while the page shows the third.
        ItemGate gate(4);
        theApp().SetSessionFactory(gate.Factory());
        bool runningTaken = false;
        connect(page.control<QProgressBar>(1107), &QProgressBar::valueChanged, this, [&](int value) {
            if (value != 3 || runningTaken) return;
            runningTaken = true;
            Save(page, "destination_page_running.png");
            gate.Release();
        });
        const auto done = WhenModal<COstrelNewPSTFilesDlg>([&](COstrelNewPSTFilesDlg* dialog) {
            Save(*dialog, "completion_after_run.png");
            dialog->accept();
        });
        QTest::mouseClick(page.control(1082), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(*done && mainPage.isVisible(), 30000);
        theApp().SetSessionFactory({});
        QVERIFY(runningTaken);
    }

    void sizePageIdleAndRunning() {
        QTemporaryDir destination(QDir::tempPath() + "/Split-XXXXXX");
        theApp().m_job.m_nSplitMode = runs::kSplitBySize;
        StandInPage mainPage(nullptr, 102);
        COstrelSplitPSTBySizeDlg page(&mainPage);
        theApp().m_job.m_strSourceSize = "104857600";  // the sample is far below 5 MB: as if it were larger
        page.control<QLineEdit>(1018)->setText("5");
        page.control<QComboBox>(1073)->setCurrentText("MB");
        page.control<QLineEdit>(1081)->setText(destination.path());
        Save(page, "size_page.png");

        // The worker holds at the seventh item while the page shows the sixth.
        ItemGate gate(7);
        theApp().SetSessionFactory(gate.Factory());
        bool runningTaken = false;
        connect(page.control<QProgressBar>(1093), &QProgressBar::valueChanged, this, [&](int value) {
            if (value != 6 || runningTaken) return;
            runningTaken = true;
            Save(page, "size_page_running.png");
            gate.Release();
        });
        const auto done = WhenModal<COstrelNewPSTFilesDlg>([](COstrelNewPSTFilesDlg* dialog) { dialog->accept(); });
        QTest::mouseClick(page.control(1082), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(*done && mainPage.isVisible(), 60000);
        theApp().SetSessionFactory({});
        QVERIFY(runningTaken);
    }
};

QTEST_MAIN(RunScreenshots)
#include "run_screenshots_qtest.moc"
