// Stands in for where KERNEL's profile functions kept their files and how they read them.
//
// - A bare file name lives in <config>/quillbar, which the first write creates; a name with a
//   directory in it is used as given. When the exact name does not exist but a file whose name
//   differs only in case does, that one is used, as file names are case-insensitive on Windows.
// - A Windows path (C:\...) names a file on the Wine prefix's drives, looked up as Wine does; it is
//   only read (Visual Basic's own VB.INI), never written.
// - Only regular files are read; anything else (a directory, a device, a pipe, an unreadable or
//   oversized file) reads as missing.
#include "platform/profile/profile_file.h"

#include "platform/entry_ignoring_case.h"
#include "platform/wine/windows_path.h"
#include "platform/wine/wine_prefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

QString ProfileDirectory()
{
    // As the XDG rules have it: $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not an
    // absolute path. QStandardPaths (Qt 6.4) takes a relative one as it stands, which would put the
    // settings under whatever folder the program was started from.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome) ? configHome : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillbar");
}

bool IsBareProfileName(const QString& fileName)
{
    return !fileName.contains(u'/');
}

QString ProfileWritePath(const QString& fileName)
{
    QString directory;
    QString name;
    if (IsBareProfileName(fileName)) {
        directory = ProfileDirectory();
        name = fileName;
    } else {
        const QFileInfo info(fileName);
        directory = info.path();
        name = info.fileName();
    }
    if (directory.isEmpty() || name.isEmpty())
        return {};
    return FindEntryIgnoringCase(directory, name, QDir::Files | QDir::Hidden).filePath();
}

QString ProfileReadPath(const QString& fileName)
{
    return IsWindowsPath(fileName) ? MapWindowsPath(fileName) : ProfileWritePath(fileName);
}

ProfileFileBytes ReadProfileFile(const QString& path)
{
    ProfileFileBytes result;
    if (path.isEmpty())
        return result;
    // Non-blocking, and looked at once opened: a pipe or a device put in the file's place could
    // block the open or never end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0) {
        result.exists = errno != ENOENT && errno != ENOTDIR;
        return result;
    }
    result.exists = true;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return result;
    }
    result.tooLarge = status.st_size > kProfileSizeLimit;
    if (!result.tooLarge) {
        // One byte more than it held when looked at, and then up to just past the limit: a file
        // that has grown since must not pass for whole.
        result.bytes.resize(status.st_size + 1);
        qsizetype done = 0;
        bool failed = false;
        for (;;) {
            if (done == result.bytes.size() && done <= kProfileSizeLimit)
                result.bytes.resize(kProfileSizeLimit + 1);
            if (done == result.bytes.size())
                break;
            const ssize_t n = ::read(fd, result.bytes.data() + done, std::size_t(result.bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            done += n;
        }
        result.bytes.resize(done);
        result.tooLarge = done > kProfileSizeLimit;
        result.readable = !failed && !result.tooLarge;
    }
    ::close(fd);
    return result;
}
