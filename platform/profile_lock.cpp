// Stands in for the sole use of a profile file that KERNEL's profile functions had on Windows 3.x.
// There one program ran at a time; here a lock file beside the file, <name>.lock, keeps others out.
//
// QLockFile takes over a lock whose owner has ended. One whose owner cannot be read at all (an empty
// file: its maker died between creating it and writing its owner into it) it takes over only once it
// is 30 seconds old, and until then every save would wait and fail; such a lock is taken over sooner
// here, see kUnreadableOwnerLimitMs.
#include "platform/profile_lock.h"

#include <QFileInfo>
#include <QHash>
#include <QLockFile>

namespace {
// A write holds the lock for milliseconds; waiting longer means the holder hangs.
constexpr int kLockWaitMs = 2000;
// A live instance writes its owner into the lock file the moment it has made it, so an owner that
// cannot be read belongs to a crashed one, or to another user's instance whose lock file we may not
// read; that one holds it no longer than a save takes, a dozen small writes, well under a second.
// Beyond that the lock is taken over. Twice the wait, so that of the saves that meet such a lock
// only the first can fail: the next one starts after that one's wait and sees the lock expire
// during its own.
constexpr int kUnreadableOwnerLimitMs = 2 * kLockWaitMs;

std::function<void(const QString&)>& waitObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

bool ownerUnreadable(const QString& lockPath)
{
    const QLockFile probe(lockPath); // never locked: it only reads the owner
    return QFileInfo::exists(lockPath) && !probe.getLockInfo(nullptr, nullptr, nullptr);
}

QString lockFailure(const QLockFile& lock)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another program holds its lock");
    case QLockFile::PermissionError:
        return QStringLiteral("its folder cannot be written");
    default:
        return QStringLiteral("its lock file cannot be made");
    }
}
} // namespace

struct ProfileLock::Shared {
    explicit Shared(const QString& lockPath)
        : file(lockPath)
    {
    }
    QLockFile file;
    bool held = false;
};

namespace {
// The locks of the batches in force, by the profile file's path.
QHash<QString, std::weak_ptr<ProfileLock::Shared>>& batchLocks()
{
    static QHash<QString, std::weak_ptr<ProfileLock::Shared>> locks;
    return locks;
}

bool take(QLockFile& lock, const QString& lockPath)
{
    // QLockFile judges staleness by this time whenever it meets the lock, on every retry of the wait.
    if (ownerUnreadable(lockPath))
        lock.setStaleLockTime(kUnreadableOwnerLimitMs);
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    if (waitObserver())
        waitObserver()(lockPath);
    return lock.tryLock(kLockWaitMs);
}
} // namespace

ProfileLock::ProfileLock(const QString& path, Scope scope)
{
    if (const auto it = batchLocks().constFind(path); it != batchLocks().cend()) {
        m_shared = it->lock();
        if (m_shared)
            return;
        batchLocks().erase(it);
    }
    const QString lockPath = path + QStringLiteral(".lock");
    m_shared = std::make_shared<Shared>(lockPath);
    m_shared->held = take(m_shared->file, lockPath);
    if (scope == Scope::Batch)
        batchLocks().insert(path, m_shared);
}

ProfileLock::~ProfileLock() = default;

bool ProfileLock::held() const
{
    return m_shared->held;
}

QString ProfileLock::failure() const
{
    return m_shared->held ? QString() : lockFailure(m_shared->file);
}

void SetProfileLockWaitObserver(std::function<void(const QString& lockPath)> observer)
{
    waitObserver() = std::move(observer);
}
