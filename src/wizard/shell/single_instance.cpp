#include "wizard/shell/single_instance.h"

#include "wizard/shell/services.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace wizard {

namespace {
// Unique to the product and its 64-bit build.
constexpr const char* kLockName = "Quoravel-x64-{6F1C2B7E-3D4A-4E8B-9C21-5A7D0E3F9B64}.lock";

// The session's runtime folder when it is what the desktop's base-directory rules promise: an
// absolute path to a folder the user owns and no one else may enter; empty otherwise. (Qt's own
// lookup falls back to a folder in the shared temporary folder, where another user can take the
// name first.)
QString RuntimeFolder() {
#ifdef Q_OS_UNIX
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(folder)) return {};
    const QFileInfo info(folder);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (!info.isDir() || info.ownerId() != ::geteuid() || info.permissions().testAnyFlags(others)) return {};
    return info.absoluteFilePath();
#else
    return {};
#endif
}

// A folder of the user's own in their cache folder, made owner-only.
QString PrivateFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/quoravel";
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}
}  // namespace

SingleInstance::SingleInstance() : m_path(LockPath()), m_lock(m_path) {
    // A wizard may run for days: never call a lock stale by its age. It is still stale as soon
    // as the process named in it is gone.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::LockPath() {
    QString folder = RuntimeFolder();
    if (folder.isEmpty()) folder = PrivateFolder();
    return QDir(folder).filePath(kLockName);
}

bool SingleInstance::TryAcquire() {
    if (m_lock.tryLock(0)) return true;
    if (m_lock.error() != QLockFile::LockFailedError) return true;
    if (!IsUnwrittenAndOld()) return false;
    m_lock.removeStaleLockFile();
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

// A wizard killed between creating its lock and writing itself into it leaves a lock that names
// no process to look for. A fresh one may be another wizard still writing it; once older than
// that takes, it would keep every wizard out until the user found and deleted it.
bool SingleInstance::IsUnwrittenAndOld() const {
    qint64 pid = 0;
    QString hostName, appName;
    if (m_lock.getLockInfo(&pid, &hostName, &appName)) return false;
    const QFileInfo lock(m_path);
    return lock.exists() && lock.lastModified().secsTo(QDateTime::currentDateTime()) > kUnwrittenLockSeconds;
}

bool EnsureSingleInstance(SingleInstance& instance, Services& services) {
    if (instance.TryAcquire()) return true;
    services.Notice(nullptr, "Another instance of application is already running");
    return false;
}

}  // namespace wizard
