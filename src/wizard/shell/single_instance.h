#pragma once
// Keeps Quoravel to one running wizard per user: a lock file in the user's runtime folder
// (XDG_RUNTIME_DIR), or, where the session has none, in a private folder in the user's cache
// folder. Both belong to the user alone, so another user neither shares the lock nor can plant
// a file that blocks it. A lock left by a crashed wizard (its process is gone, or it died before
// writing itself into the lock) never blocks.

#include <QLockFile>
#include <QString>

namespace wizard {

class Services;

class SingleInstance {
public:
    SingleInstance();

    // True when this process now holds the lock, or when no lock can be made at all (a lock
    // this user cannot make must not keep them out); false while another wizard of theirs runs.
    bool TryAcquire();

    // Where the lock lives, read from the environment at each call. The folder is created
    // (owner-only) when it is the private fallback.
    static QString LockPath();

private:
    // How long a lock that names no process may be another wizard still writing it.
    static constexpr int kUnwrittenLockSeconds = 10;

    bool IsUnwrittenAndOld() const;

    QString m_path;
    QLockFile m_lock;
};

// Takes the lock, or tells the user that another instance runs ("Another instance of
// application is already running", no owner) and returns false.
bool EnsureSingleInstance(SingleInstance& instance, Services& services);

}  // namespace wizard
