// Stands in for the sole use of a profile file that KERNEL's profile functions had on Windows 3.x.
// There one program ran at a time; here a lock file beside the file, <name>.lock, keeps others out.
//
// The lock is an flock on the lock file, which ends with its holder's process, so a lock a crashed
// or killed instance left is free at once, whatever the file holds (QLockFile's locks are seen as
// held too: it takes the same flock). By hand rather than with QLockFile, which cannot be made safe
// against what may stand in the lock file's place: it opens an existing lock file to read its owner,
// and a FIFO there blocks that open for ever (no signal but SIGKILL ends it); and it retries after
// 100, 200, 400 ms, where a lock is held for a few. Here nothing is opened but a regular file (a
// folder, a link, a pipe, a device or a socket fails the save at once), never in a way that could
// block, and never written to, and the wait is made of steps of a quarter of a millisecond.
#include "platform/profile/profile_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {
// A write holds the lock for milliseconds; waiting longer means the holder hangs.
constexpr int kLockWaitMs = 2000;
constexpr int kWaitStepUs = 250;
// A lock file this process may not open (another user's, left by a crashed instance of theirs) cannot
// be flocked, so whether it is held cannot be told; its holder would hold it no longer than a save
// takes, well under a second. Beyond that age it is taken over. Twice the wait, so that of the saves
// that meet such a lock only the first can fail: the next one starts after that one's wait and sees
// the lock expire during its own.
constexpr int kUnopenableLimitSeconds = 2 * kLockWaitMs / 1000;

ProfileLockWaitObserver& waitObserver()
{
    static ProfileLockWaitObserver observer;
    return observer;
}

// Why a lock file of this kind is nobody's lock, or empty for a regular file.
QString wrongKind(mode_t mode, const QString& lockPath)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("its lock file %1 is a folder").arg(lockPath);
    if (S_ISLNK(mode))
        return QStringLiteral("its lock file %1 is a symbolic link").arg(lockPath);
    return QStringLiteral("its lock file %1 is not a regular file").arg(lockPath);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Attempt { Taken, Held, Failed };

// One try at the lock: fd set when taken, failure set when it cannot be taken by waiting.
Attempt tryOnce(const QByteArray& name, const QString& lockPath, int& fd, QString& failure)
{
    struct stat there {};
    const bool exists = ::lstat(name.constData(), &there) == 0;
    if (exists && !(failure = wrongKind(there.st_mode, lockPath)).isEmpty())
        return Attempt::Failed;
    const int opened = ::open(name.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (opened < 0) {
        if (errno == ELOOP) {
            failure = wrongKind(S_IFLNK, lockPath);
        } else if (errno == EACCES && exists) {
            if (std::time(nullptr) - there.st_mtime <= kUnopenableLimitSeconds)
                return Attempt::Held;
            ::unlink(name.constData());
            return Attempt::Held;
        } else {
            failure = errno == EACCES || errno == EROFS ? QStringLiteral("its folder cannot be written")
                                                        : QStringLiteral("its lock file cannot be made");
        }
        return Attempt::Failed;
    }
    struct stat status {};
    if (::fstat(opened, &status) != 0 || !(failure = wrongKind(status.st_mode, lockPath)).isEmpty()) {
        ::close(opened);
        if (failure.isEmpty())
            failure = QStringLiteral("its lock file cannot be made");
        return Attempt::Failed;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) == 0) {
        // The holder removes the name as it lets go: a lock taken on a file no longer there (or
        // replaced since) keeps nobody out.
        if (::lstat(name.constData(), &there) == 0 && sameFile(there, status)) {
            fd = opened;
            return Attempt::Taken;
        }
        ::close(opened);
        return Attempt::Held;
    }
    const int error = errno;
    ::close(opened);
    if (error != EWOULDBLOCK && error != EINTR) {
        failure = QStringLiteral("its lock file cannot be locked");
        return Attempt::Failed;
    }
    return Attempt::Held;
}
} // namespace

ProfileLock::ProfileLock(const QString& path)
    : m_lockPath(path + QStringLiteral(".lock"))
{
    const QByteArray name = QFile::encodeName(m_lockPath);
    const QDeadlineTimer deadline(kLockWaitMs);
    bool waited = false;
    for (;;) {
        switch (tryOnce(name, m_lockPath, m_fd, m_failure)) {
        case Attempt::Taken:
        case Attempt::Failed:
            return;
        case Attempt::Held:
            break;
        }
        if (deadline.hasExpired()) {
            m_failure = QStringLiteral("another program holds its lock");
            return;
        }
        if (!waited && waitObserver())
            waitObserver()(m_lockPath);
        waited = true;
        QThread::usleep(kWaitStepUs);
    }
}

ProfileLock::~ProfileLock()
{
    if (m_fd < 0)
        return;
    // The name goes first, while the lock is still held: let go first, a waiter could take the lock
    // on this file just before its name went, and a third one make a new file and lock that too.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}

ScopedOverride<ProfileLockWaitObserver> OverrideProfileLockWaitObserver(ProfileLockWaitObserver observer)
{
    return {waitObserver(), std::move(observer)};
}
