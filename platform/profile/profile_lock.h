#pragma once
// Stands in for the sole use of a profile file that KERNEL's profile functions had on Windows 3.x.
// There one program ran at a time; here a lock file beside the file, <name>.lock, keeps others out.

#include "platform/scoped_override.h"

#include <QString>

#include <functional>

/// The lock of one profile file, taken when made and let go when destroyed.
class ProfileLock final {
public:
    /// Takes the lock of the profile file at path, waiting a short while for another program to let go.
    explicit ProfileLock(const QString& path);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    /// Whether the lock is held.
    bool held() const { return m_fd >= 0; }
    /// Why the lock is not held, for a message.
    QString failure() const { return m_failure; }

private:
    QString m_lockPath;
    int m_fd = -1;
    QString m_failure;
};

using ProfileLockWaitObserver = std::function<void(const QString& lockPath)>;
/// Test seam: the observer is called with the lock file's path each time a lock is waited for
/// because another program holds it, while the override lives.
ScopedOverride<ProfileLockWaitObserver> OverrideProfileLockWaitObserver(ProfileLockWaitObserver observer);
