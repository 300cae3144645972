// Stands in for how KERNEL's profile functions put a changed profile file on disk.
//
// By hand rather than with QSaveFile, for what is left behind when the program is killed: the new
// file is written unnamed (O_TMPFILE), then named <name>.new and renamed over the file, so that a
// kill leaves a named temporary file only between those two steps, and under a name the next save
// takes over. QSaveFile names its temporary files at random, and one left behind stays for good.
// As QSaveFile does, a file the user may not write is not replaced (the rename would need only the
// folder's permission), and one behind a link is replaced where the link leads; beyond it, the old
// file's mode, owner and group are kept, or the file is not replaced.
#include "platform/profile/profile_replace.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <thread>

namespace {
bool& unnamedFilesMissing()
{
    static bool missing = false;
    return missing;
}

ProfileReplaceObserver& replaceObserver()
{
    static ProfileReplaceObserver observer;
    return observer;
}

// The file a path stands for: where its links lead, a dangling one included (the save then makes
// the file it names); the path itself when it is no link.
QString linkedFile(const QString& path)
{
    QString file = path;
    // No more links than the kernel follows, so that a loop of links ends.
    for (int hop = 0; hop < 40 && QFileInfo(file).isSymLink(); ++hop)
        file = QFileInfo(file).symLinkTarget();
    return file;
}

QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A new file for the folder, unnamed where the file system has them, else named temporary.
int newFile(const QByteArray& folder, const QByteArray& temporary, mode_t mode, bool& unnamed)
{
    unnamed = !unnamedFilesMissing();
    if (unnamed) {
        const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
        unnamed = false;
    }
    // One a killed save left goes first; made only where nothing stands, so never through a link
    // someone put under that name.
    ::unlink(temporary.constData());
    return ::open(temporary.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, mode);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    // A short write (disk full, file size limit) must never put the shortened file in place.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Returns why the file could not be put in place, or an empty text when it was.
QString replace(const QString& path, const QByteArray& bytes)
{
    const QString file = linkedFile(path);
    const QByteArray target = QFile::encodeName(file);
    const QByteArray temporary = target + ".new";
    const QByteArray folder = QFile::encodeName(QFileInfo(file).path());
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return QStringLiteral("the file is not writable (%1)").arg(errorText());
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
    bool unnamed = true;
    const int fd = newFile(folder, temporary, mode, unnamed);
    if (fd < 0)
        return errorText();
    // The temporary file is ours to remove: it is made and named only under the lock.
    const auto failure = [fd, &temporary, &unnamed](const QString& reason) {
        ::close(fd);
        if (!unnamed)
            ::unlink(temporary.constData());
        return reason;
    };
    if (replacing) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return failure(errorText());
        // Owner first: a change of owner clears the set-id bits the mode then puts back.
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return failure(QStringLiteral("its owner and group cannot be kept (%1)").arg(errorText()));
        if (::fchmod(fd, mode) != 0) // past the umask, as the old file had it
            return failure(errorText());
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return failure(errorText());
    if (unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        ::unlink(temporary.constData()); // one a killed save left
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0)
            return failure(errorText());
        unnamed = false; // named now: a failed rename removes it
    }
    if (replaceObserver())
        replaceObserver()(file);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return failure(errorText());
    ::close(fd);
    return {};
}

// The replacement running on a thread of its own, while the window's thread waits for it.
std::shared_future<void>& inFlight()
{
    static std::shared_future<void> done;
    return done;
}
} // namespace

QString ReplaceProfileFile(const QString& path, const QByteArray& bytes)
{
    // Events run during the wait only on the application's thread, and not in a wait reached from
    // inside one (a save begun by such an event replaces without one, so that waits never pile up).
    static bool waiting = false;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || waiting)
        return replace(path, bytes);
    waiting = true;
    QString reason;
    QEventLoop loop;
    std::packaged_task<void()> task([&reason, &loop, &path, &bytes] {
        reason = replace(path, bytes);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    inFlight() = task.get_future().share();
    std::thread worker(std::move(task));
    // Paints and the window manager's messages go on; user input, socket notifiers (the end
    // signals' among them) and timers (the build monitor's, an end's recheck of whether a handler
    // runs) wait for the save's end, so that none begins another handler's steps in the middle of
    // this one's. X11ExcludeTimers, though named for X11, is what every Unix event dispatcher
    // (glib's too) honours for timers; the glib one ignores ExcludeSocketNotifiers, and an end
    // signal met inside the wait is left to the end's recheck timer, outside it. A loop left early
    // (the program asked to end) leaves the thread to be waited for alone.
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
              | QEventLoop::X11ExcludeTimers);
    worker.join();
    inFlight() = {};
    waiting = false;
    return reason;
}

void WaitForProfileReplacement()
{
    if (inFlight().valid())
        inFlight().wait();
}

ScopedOverride<bool> OverrideUnnamedFilesMissing(bool missing)
{
    return {unnamedFilesMissing(), missing};
}

ScopedOverride<ProfileReplaceObserver> OverrideProfileReplaceObserver(ProfileReplaceObserver observer)
{
    return {replaceObserver(), std::move(observer)};
}
