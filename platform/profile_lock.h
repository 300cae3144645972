#pragma once
// Stands in for the sole use of a profile file that KERNEL's profile functions had on Windows 3.x.
// There one program ran at a time; here a lock file beside the file, <name>.lock, keeps others out.

#include <QString>

#include <functional>
#include <memory>

/// The lock of one profile file, taken when made and let go when the last sharer is destroyed. While
/// a batch lock of the same file exists, a lock shares it instead of taking its own: it neither waits
/// nor, when the batch could not take the lock, tries again.
class ProfileLock final {
public:
    enum class Scope {
        Single, ///< One write.
        Batch,  ///< Shared by every lock of the same file made while this one exists.
    };
    /// Takes the lock of the profile file at path, waiting a short while for another program to let go.
    explicit ProfileLock(const QString& path, Scope scope = Scope::Single);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    /// Whether the lock is held.
    bool held() const;
    /// Why the lock is not held, for a message.
    QString failure() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

/// Test seam: called with the lock file's path each time a lock is waited for because another
/// program holds it; an empty observer ends the calls.
void SetProfileLockWaitObserver(std::function<void(const QString& lockPath)> observer);
