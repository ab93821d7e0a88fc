// One wizard per user, checked with the real executable as the other instance and with lock
// files written as another wizard (running or gone) would have left them.

#include "wizard/shell/single_instance.h"
#include "support/scripted_services.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace wizard;

namespace {
const QString kOtherInstance = "Another instance of application is already running";
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A lock file as a wizard with process id `pid` and program name `program` on this machine and
// this boot writes it.
void WriteLockOf(const QString& path, qint64 pid, const QString& program) {
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
               '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n');
}

// The id of a process that has ended.
qint64 GoneProcessId() {
    QProcess process;
    process.start("true", {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}
}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
    QTemporaryDir runtime;  // this user's runtime folder (owner-only), so other wizards don't count
    QTemporaryDir cache;    // this user's cache folder, for the private fallback

    static void UseRuntimeFolder(const QString& folder) { qputenv("XDG_RUNTIME_DIR", folder.toUtf8()); }

private slots:
    void initTestCase() {
        QVERIFY(runtime.isValid() && cache.isValid());
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    }
    void init() { UseRuntimeFolder(runtime.path()); }

    void theLockLivesInTheRuntimeFolder() {
        QCOMPARE(QFileInfo(SingleInstance::LockPath()).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
        QVERIFY(QFileInfo(SingleInstance::LockPath()).fileName().startsWith("Quoravel-x64-{"));
        QVERIFY(SingleInstance::LockPath().endsWith(".lock"));
    }

    void aSecondInstanceIsToldAndTheFirstRecoversAfterACrash() {
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("XDG_CONFIG_HOME", runtime.path());
        first.setProcessEnvironment(environment);
        first.start(QUORAVEL_BINARY, {});
        QVERIFY(first.waitForStarted());
        // Taken once the lock names its owner: a fresh lock that names no one may be a wizard still
        // writing it, and is not taken for stale.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(SingleInstance::LockPath()).size() > 0, 15000);

        ScriptedServices services;
        {
            SingleInstance second;
            QVERIFY(!EnsureSingleInstance(second, services));
            QCOMPARE(services.notices, QStringList{kOtherInstance});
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

    // Each user has a runtime folder of their own: one user's wizard never refuses another's.
    void twoUsersEachHoldTheirOwnLock() {
        QTemporaryDir otherRuntime;
        SingleInstance mine;
        QVERIFY(mine.TryAcquire());
        UseRuntimeFolder(otherRuntime.path());
        SingleInstance theirs;
        QVERIFY(theirs.TryAcquire());
        QVERIFY(QFileInfo::exists(QDir(otherRuntime.path()).filePath(QFileInfo(SingleInstance::LockPath()).fileName())));
    }

    // The lock time is never the test (a wizard may run for days): only whether the process the
    // lock names still runs, even when the lock is fresh.
    void aLockCountsOnlyWhileItsProcessRuns_data() {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("acquired");
        QTest::newRow("its process is gone") << GoneProcessId() << true;
        QTest::newRow("its process runs") << QCoreApplication::applicationPid() << false;
    }
    void aLockCountsOnlyWhileItsProcessRuns() {
        QFETCH(qint64, pid);
        QFETCH(bool, acquired);
        QVERIFY(pid > 0);
        WriteLockOf(SingleInstance::LockPath(), pid, QCoreApplication::applicationFilePath());
        {
            SingleInstance instance;
            QCOMPARE(instance.TryAcquire(), acquired);
        }
        QFile::remove(SingleInstance::LockPath());
    }

    // A wizard killed between creating the lock and writing itself into it leaves it empty: while
    // fresh it may be a wizard still writing it, once old it blocks nobody.
    void anEmptyLockBlocksOnlyWhileFresh_data() {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("acquired");
        QTest::newRow("fresh") << 0 << false;
        QTest::newRow("a minute old") << 60 << true;
    }
    void anEmptyLockBlocksOnlyWhileFresh() {
        QFETCH(int, ageSeconds);
        QFETCH(bool, acquired);
        QFile lock(SingleInstance::LockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        lock.close();
        {
            ScriptedServices services;
            SingleInstance instance;
            QCOMPARE(EnsureSingleInstance(instance, services), acquired);
            QCOMPARE(services.notices.isEmpty(), acquired);
        }
        QFile::remove(SingleInstance::LockPath());
    }

    // A runtime folder that is not the user's alone (or none) is not used: the lock goes to a
    // private folder in the user's cache folder, which no one else can enter.
    void withoutAPrivateRuntimeFolderTheLockGoesToAPrivateFolder_data() {
        QTest::addColumn<QString>("runtimeFolder");
        QTest::newRow("unset") << QString();
        QTest::newRow("relative") << QString("run/user");
        QTest::newRow("missing") << runtime.filePath("missing");
        QTest::newRow("open to others") << runtime.filePath("shared");
        QTest::newRow("a file") << runtime.filePath("file");
    }
    void withoutAPrivateRuntimeFolderTheLockGoesToAPrivateFolder() {
        QFETCH(QString, runtimeFolder);
        QDir(runtime.path()).mkpath("shared");
        QFile::setPermissions(runtime.filePath("shared"), kOwnerOnly | QFile::ReadOther | QFile::WriteOther |
                                                              QFile::ExeOther);
        QFile file(runtime.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        UseRuntimeFolder(runtimeFolder);

        const QFileInfo folder(QFileInfo(SingleInstance::LockPath()).absolutePath());
        QCOMPARE(folder.absoluteFilePath(), QFileInfo(cache.filePath("quoravel")).absoluteFilePath());
        QVERIFY(folder.isDir());
        QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kOwnerOnly);
        SingleInstance instance;
        QVERIFY(instance.TryAcquire());
    }

    // A lock that cannot be made at all keeps nobody out: only a running wizard refuses.
    void aLockThatCannotBeMadeDoesNotRefuse() {
        UseRuntimeFolder({});
        const QString notAFolder = cache.filePath("not-a-folder");
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        qputenv("XDG_CACHE_HOME", notAFolder.toUtf8());
        ScriptedServices services;
        SingleInstance instance;
        QVERIFY(EnsureSingleInstance(instance, services));
        QVERIFY(services.notices.isEmpty());
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_qtest.moc"
