// One instance at a time, checked with the real executable as the other instance.

#include "wizard/shell/single_instance.h"
#include "support/scripted_services.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace wizard;

class SingleInstanceTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;  // our own temporary folder, so other wizards on the machine don't count

private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        qputenv("TMPDIR", temp.path().toUtf8());
        QVERIFY(SingleInstance::LockPath().startsWith(temp.path()));
        QVERIFY(SingleInstance::LockPath().endsWith(".lock"));
        QVERIFY(QFileInfo(SingleInstance::LockPath()).fileName().startsWith("Quoravel-x64-{"));
    }

    void aSecondInstanceIsToldAndTheFirstRecoversAfterACrash() {
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", temp.path());
        environment.insert("XDG_CONFIG_HOME", temp.path());
        first.setProcessEnvironment(environment);
        first.start(QUORAVEL_BINARY, {});
        QVERIFY(first.waitForStarted());
        // Taken once the lock names its owner: a lock killed between creating the file and writing
        // the owner into it stays empty, and an empty lock is never taken for stale.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(SingleInstance::LockPath()).size() > 0, 15000);

        ScriptedServices services;
        {
            SingleInstance second;
            QVERIFY(!EnsureSingleInstance(second, services));
            QCOMPARE(services.notices, QStringList{"Another instance of application is already running"});
            QCOMPARE(services.noticeOwners.value(0), nullptr);
        }

        // A crash leaves the lock file behind; it must not block the next start.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFileInfo::exists(SingleInstance::LockPath()));
        SingleInstance next;
        QVERIFY(EnsureSingleInstance(next, services));
        QCOMPARE(services.notices.size(), 1);
    }

    void twoUsersInOneProcessAlsoExcludeEachOther() {
        ScriptedServices services;
        SingleInstance first;
        QVERIFY(EnsureSingleInstance(first, services));
        SingleInstance second;
        QVERIFY(!EnsureSingleInstance(second, services));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_qtest.moc"
