// `quoravel FILE`, as the desktop's "Open with" starts it: the wizard with FILE chosen on the main
// page, opened only by Next; anything else stays the command line's.

#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/single_instance.h"
#include "wizard/source/main_page.h"
#include "support/samples.h"
#include "support/scripted_services.h"
#include "wizard/composition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace wizard;

class ChosenSourceTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    QTemporaryDir temp;  // profiles, the single-instance lock and the command line's current folder

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", temp.path());
        environment.insert("XDG_CONFIG_HOME", temp.path());
        return environment;
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        qputenv("XDG_CONFIG_HOME", temp.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", temp.path().toUtf8());
        theApp().SetServices(&services);
        RegisterWizardPages();
    }
    void cleanupTestCase() { theApp().SetServices(nullptr); }

    // A relative path shows as Select file would give it: absolute. Nothing is read until Next,
    // which then opens the file as if it had been picked.
    void theFileIsChosenAndOpenedOnlyByNext() {
        const QString sample = QString::fromStdString(test_support::SamplePath("aspose-source.pst"));
        const QString relative = QDir::current().relativeFilePath(sample);
        QVERIFY(QFileInfo(relative).isRelative());
        std::unique_ptr<WizardPage> first = CreateFirstPage(QFile::encodeName(relative).toStdString());
        auto* page = qobject_cast<CQuoravelProjDlg*>(first.get());
        QVERIFY(page != nullptr);
        page->show();
        QCOMPARE(page->control<QLineEdit>(1018)->text(), QFileInfo(sample).absoluteFilePath());
        QVERIFY(page->infoPage() == nullptr);
        QVERIFY(theApp().m_job.m_strSourcePath.empty());

        QTest::mouseClick(page->control(1022), Qt::LeftButton);
        QVERIFY(services.notices.isEmpty());
        QVERIFY(page->infoPage() != nullptr);
        QCOMPARE(QString::fromStdString(theApp().m_job.m_strSourcePath), QFileInfo(sample).absoluteFilePath());
    }

    void withoutAFileThePathBoxStaysEmpty() {
        std::unique_ptr<WizardPage> first = CreateFirstPage("");
        QCOMPARE(first->control<QLineEdit>(1018)->text(), QString());
    }

    // The executable decides: one existing file that is no sub-command starts the wizard (it
    // takes the single-instance lock and keeps running); everything else is the command line's,
    // even when a file of that name exists.
    void theExecutableStartsTheWizardOnlyForOneFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");  // -1: the wizard runs
        const QString sample = QString::fromStdString(test_support::SamplePath("aspose-source.pst"));
        QTest::newRow("a PST file") << QStringList{sample} << -1;
        QTest::newRow("a relative file name") << QStringList{"info.pst"} << -1;
        QTest::newRow("a sub-command that is also a file") << QStringList{"info"} << 2;
        QTest::newRow("an option") << QStringList{"--version"} << 0;
        QTest::newRow("no such file") << QStringList{"missing.pst"} << 1;
        QTest::newRow("a folder") << QStringList{temp.path()} << 1;
        QTest::newRow("two files") << QStringList{sample, sample} << 2;
    }
    void theExecutableStartsTheWizardOnlyForOneFile() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QDir folder(temp.path());
        for (const char* name : {"info", "info.pst"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcess quoravel;
        quoravel.setProcessEnvironment(Environment());
        quoravel.setWorkingDirectory(temp.path());
        quoravel.start(QUORAVEL_BINARY, arguments);
        QVERIFY(quoravel.waitForStarted());
        if (exitCode >= 0) {
            QVERIFY(quoravel.waitForFinished(30000));
            QCOMPARE(quoravel.exitCode(), exitCode);
            QVERIFY(!QFileInfo::exists(SingleInstance::LockPath()));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(SingleInstance::LockPath()).size() > 0, 15000);
        QCOMPARE(quoravel.state(), QProcess::Running);
        quoravel.kill();
        QVERIFY(quoravel.waitForFinished());
        QFile::remove(SingleInstance::LockPath());
    }
};

QTEST_MAIN(ChosenSourceTest)
#include "chosen_source_qtest.moc"
