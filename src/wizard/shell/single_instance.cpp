#include "wizard/shell/single_instance.h"

#include "wizard/shell/services.h"

#include <QDir>

namespace wizard {

namespace {
// Unique to the product and its 64-bit build.
constexpr const char* kLockName = "Quoravel-x64-{6F1C2B7E-3D4A-4E8B-9C21-5A7D0E3F9B64}.lock";
}  // namespace

SingleInstance::SingleInstance() : m_lock(LockPath()) {
    // An instance may run for days: never call a lock stale by its age, only when the process
    // that took it is gone.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::LockPath() { return QDir::temp().filePath(kLockName); }

bool SingleInstance::TryAcquire() { return m_lock.tryLock(0); }

bool EnsureSingleInstance(SingleInstance& instance, Services& services) {
    if (instance.TryAcquire()) return true;
    services.Notice(nullptr, "Another instance of application is already running");
    return false;
}

}  // namespace wizard
