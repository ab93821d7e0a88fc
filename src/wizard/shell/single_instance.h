#pragma once
// Keeps Quoravel to one running instance per user session: a lock file with a fixed name in
// the system's temporary folder. A lock left by a crashed instance (its process is gone) does
// not block a new start.

#include <QLockFile>
#include <QString>

namespace wizard {

class Services;

class SingleInstance {
public:
    SingleInstance();

    // True when this process now holds the lock; false while another instance runs.
    bool TryAcquire();

    // Where the lock lives (the temporary folder is read at each call, so TMPDIR counts).
    static QString LockPath();

private:
    QLockFile m_lock;
};

// Takes the lock, or tells the user that another instance runs ("Another instance of
// application is already running", no owner) and returns false.
bool EnsureSingleInstance(SingleInstance& instance, Services& services);

}  // namespace wizard
