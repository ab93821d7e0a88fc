// Takes the README's screenshots when QUORAVEL_SCREENSHOT_DIR names a folder (run it under a
// real X server such as Xvfb for real fonts); otherwise it skips.

#include "wizard/shell/about_dialog.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/style.h"
#include "wizard/results/completion_dialog.h"
#include "wizard/source/info_page.h"
#include "wizard/source/main_page.h"
#include "wizard/source/password_prompt.h"
#include "support/samples.h"
#include "support/scripted_services.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "support/screenshot.h"

using namespace wizard;

// Each slot builds its windows with sample data and saves them as PNG files; nothing compares the
// pictures with earlier ones.
class Screenshots : public QObject {
    Q_OBJECT
    QString folder;
    QTemporaryDir config;
    QTemporaryDir scratch;
    ScriptedServices services;

    // A failed QVERIFY returns from this helper only: the slot is marked as failed but goes on to
    // its next step.
    void Save(QWidget& window, const char* name, QWidget* focus = nullptr) {
        QVERIFY(test_support::SaveScreenshot(window, folder, name, focus));
    }
    // A copy of a sample at the end of a long path (the path as a user's archive folders make it).
    QString DeepCopy(const char* sample) {
        QString folderPath = scratch.path();
        for (const char* level : {"Archive of the projects department", "Mail kept for the auditors 2009-2012",
                                  "Exported from the old laptop before it was retired", "Second copy (do not delete)"})
            folderPath += QString("/") + level;
        QDir().mkpath(folderPath);
        const QString copy = folderPath + "/" + sample;
        // QFile::copy refuses to overwrite, so a copy already there has to go first; the result is
        // ignored because there may be none.
        QFile::remove(copy);
        if (!QFile::copy(Sample(sample), copy)) return {};
        return copy;
    }
    static QString Sample(const char* name) { return QString::fromStdString(test_support::SamplePath(name)); }

private slots:
    void initTestCase() {
        folder = test_support::StartScreenshots(services);
        // A skip in initTestCase skips every slot, so an ordinary test run takes no pictures.
        if (folder.isEmpty()) QSKIP("set QUORAVEL_SCREENSHOT_DIR to take the screenshots");
        // Set before the first page is built, so that settings Qt stores for the user go to a
        // temporary folder.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    void mainAndInformationPages() {
        CQuoravelProjDlg page;
        page.control<QLineEdit>(1018)->setText(DeepCopy("aspose-source.pst"));
        Save(page, "main-page.png", page.control(1022));
        // The information page is asked for only after Next has run, and its pointer is checked
        // before it is used.
        page.OnNext();
        QVERIFY(page.infoPage() != nullptr);
        Save(*page.infoPage(), "information-page.png", page.infoPage()->control(1020));
    }

    void passwordPrompt() {
        CQuoravelProjDlg page;
        // Declared before the prompt, which is handed a reference to it, so the session is
        // destroyed last.
        auto session = theApp().CreateSession();
        COstrelPSTFilePasswordDlg prompt(&page, DeepCopy("aspose-passwordprotectedPST.pst"), *session);
        prompt.control<QLineEdit>(1021)->setText("Password1");
        Save(prompt, "password-prompt.png", prompt.control(1));
    }

    void aboutDialog() {
        COstrelAboutDlg about(nullptr);
        Save(about, "about.png");
    }

    void completionDialogs() {
        runs::RunReport report;
        report.outputFolder = "/home/user/Split/SizeBased_Dec-15-2026(02-30-12-AM)/";
        // The folder already ends in a slash, so the names end in /SizeBased1.pst to
        // /SizeBased3.pst.
        for (int i = 1; i <= 3; ++i)
            report.outputs.push_back(report.outputFolder + "SizeBased" + std::to_string(i) + ".pst");
        COstrelNewPSTFilesDlg done(nullptr);
        done.SetReport(report);
        Save(done, "completion.png");

        // The same report gains one item not copied and one folder stopped early for the second
        // picture, after the first dialog has been saved without them.
        report.itemsNotCopied.Add("\\\\Outlook\\Inbox: item 12 (Quarterly figures): block 0x1A4 fails its CRC");
        report.foldersStoppedEarly.Add("\\\\Outlook\\Sent Items: the contents table is damaged");
        COstrelNewPSTFilesDlg partial(nullptr);
        partial.SetReport(report);
        Save(partial, "completion-with-failures.png");
    }
};

QTEST_MAIN(Screenshots)
#include "screenshots_qtest.moc"
