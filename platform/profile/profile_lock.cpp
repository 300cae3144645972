// Stands in for the sole use of a profile file that KERNEL's profile functions had on Windows 3.x.
// There one program ran at a time; here a lock file beside the file, <name>.lock, keeps others out.
//
// QLockFile takes over a lock whose owner has ended. One whose owner cannot be read at all (an empty
// file: its maker died between creating it and writing its owner into it) it takes over only once it
// is 30 seconds old, and until then every save would wait and fail; such a lock is taken over sooner
// here, see kUnreadableOwnerLimitMs and kDeadMakerLimitMs.
#include "platform/profile/profile_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
// QLockFile also holds an flock on its lock file from the moment it has made it, which ends with its
// process. An owner that cannot be read without such a holder is a dead one (killed between making
// the file and writing into it), and its lock is taken over as soon as it is older than the moment
// a live maker needs from making the file to locking it (microseconds; QLockFile itself removes a
// stale lock only while it holds its flock, so a maker that got there first keeps its lock).
constexpr int kDeadMakerLimitMs = 50;

ProfileLockWaitObserver& waitObserver()
{
    static ProfileLockWaitObserver observer;
    return observer;
}

bool ownerUnreadable(const QString& lockPath)
{
    const QLockFile probe(lockPath); // never locked: it only reads the owner
    return QFileInfo::exists(lockPath) && !probe.getLockInfo(nullptr, nullptr, nullptr);
}

// Whether the lock file can be read and no process holds its flock.
bool makerGone(const QString& lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // lets the probe's own flock go
    return free;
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

bool take(QLockFile& lock, const QString& lockPath)
{
    // QLockFile judges staleness by this time whenever it meets the lock, on every retry of the wait.
    if (ownerUnreadable(lockPath))
        lock.setStaleLockTime(makerGone(lockPath) ? kDeadMakerLimitMs : kUnreadableOwnerLimitMs);
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    if (waitObserver())
        waitObserver()(lockPath);
    return lock.tryLock(kLockWaitMs);
}
} // namespace

ProfileLock::ProfileLock(const QString& path)
    : m_file(path + QStringLiteral(".lock"))
{
    // A folder in the lock file's place is nobody's lock, and waiting would not make it go.
    m_isFolder = QFileInfo(m_file.fileName()).isDir();
    if (!m_isFolder)
        m_held = take(m_file, m_file.fileName());
}

ProfileLock::~ProfileLock() = default;

QString ProfileLock::failure() const
{
    if (m_held)
        return {};
    if (m_isFolder)
        return QStringLiteral("its lock file %1 is a folder").arg(m_file.fileName());
    return lockFailure(m_file);
}

ScopedOverride<ProfileLockWaitObserver> OverrideProfileLockWaitObserver(ProfileLockWaitObserver observer)
{
    return {waitObserver(), std::move(observer)};
}
