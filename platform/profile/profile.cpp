// Stands in for KERNEL's private profile functions GetPrivateProfileString and WritePrivateProfileString.
//
// Beyond the file layout (see profile_text.cpp), the rules chosen here:
// - A bare file name lives in <config>/quillbar, which the first write creates; a name with a
//   directory in it is used as given. When the exact name does not exist but a file whose name
//   differs only in case does, that one is used, as file names are case-insensitive on Windows.
// - A Windows path (C:\...) names a file on the Wine prefix's drives, looked up as Wine does; it is
//   only read (Visual Basic's own VB.INI), never written.
// - Every call reads the file afresh: other programs (Visual Basic) change VB.INI behind our back.
//   Inside a ProfileReadBatch (a load of the settings) each file is looked up and read once, so that
//   a load takes one state of each file, and its dozens of keys cost one read.
// - Only regular files up to kSizeLimit are read; anything else (a directory, a device, an unreadable
//   or oversized file) reads as missing, and a write to it fails rather than lose what it holds.
//   So does a write to a UTF-16 or UTF-32 file whose text would not come back as it was.
// - Delivered text is counted in UTF-16 units, like the original's buffer, but a surrogate pair is
//   never split, and it ends at a NUL character: the original delivered a C string.
// - The default text loses its trailing blanks, as on Windows.
// - A write keeps every byte it does not concern: the file's encoding (a new or ASCII file is UTF-8; a
//   Windows-1252 file stays 1252, with '?' for a character the code page lacks), its line ending for
//   new lines (CRLF for a new file, as these files come from Windows) and a missing final line ending.
//   A Windows-1252 file is told apart only by bytes that are not UTF-8, so a write that would leave
//   none while other non-ASCII bytes remain fails: those would read as UTF-8 and change meaning.
// - A write is done under a lock file beside the file (<name>.lock, see profile_lock.cpp), so that
//   two instances writing at once cannot undo each other's change; the file itself is only ever
//   replaced whole (a new file renamed over the old one, see saveFile). Inside a ProfileWriteBatch the
//   writes share the batch's lock and change the file in memory; the batch's end replaces it once,
//   so that a program killed in the middle of a save leaves the old file or the new one.
// - A write that fails says why once on standard error: the callers never look at the result. A
//   batch (a save) says it again, if it fails for the same reason as an earlier one.
// - A line break in a written value becomes a blank, so a value can never add lines or keys; a name
//   that could not be found again (empty, with a line break, a key with '=' or starting with '[' or
//   ';', a section with ']', one the file's encoding cannot hold: a lone surrogate, or in a
//   Windows-1252 file a character outside the code page) is refused.
#include "platform/profile/profile.h"

#include "platform/entry_ignoring_case.h"
#include "platform/profile/profile_lock.h"
#include "platform/profile/profile_text.h"
#include "platform/wine/windows_path.h"
#include "platform/wine/wine_prefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

namespace {
constexpr qint64 kSizeLimit = 16 * 1024 * 1024;

bool isBareName(const QString& fileName)
{
    return !fileName.contains(u'/');
}

QString profileDirectory()
{
    // As the XDG rules have it: $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not an
    // absolute path. QStandardPaths (Qt 6.4) takes a relative one as it stands, which would put the
    // settings under whatever folder the program was started from.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome) ? configHome : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillbar");
}

// The file a name stands for, looked at once: its status serves the read that follows.
QFileInfo resolvePath(const QString& fileName)
{
    QString directory;
    QString name;
    if (isBareName(fileName)) {
        directory = profileDirectory();
        name = fileName;
    } else {
        const QFileInfo info(fileName);
        directory = info.path();
        name = info.fileName();
    }
    if (directory.isEmpty() || name.isEmpty())
        return {};
    return FindEntryIgnoringCase(directory, name, QDir::Files | QDir::Hidden);
}

struct FileBytes {
    bool exists = false;
    bool readable = false;
    QByteArray bytes;
    bool tooLarge = false; // the reason it is not readable
};

// What the open read batches have looked up and read: the file each name stands for, the bytes of
// each file.
struct ReadFiles {
    int depth = 0;
    std::map<QString, QFileInfo> paths;
    std::map<QString, FileBytes> files;
};

ReadFiles& readFiles()
{
    static ReadFiles reads;
    return reads;
}

// A write changes what the reads after it see, and may make a file that a name did not stand for.
void forgetReads()
{
    readFiles().paths.clear();
    readFiles().files.clear();
}

QFileInfo lookUpPath(const QString& fileName)
{
    return IsWindowsPath(fileName) ? QFileInfo(MapWindowsPath(fileName)) : resolvePath(fileName);
}

QFileInfo readPath(const QString& fileName)
{
    ReadFiles& reads = readFiles();
    if (reads.depth == 0)
        return lookUpPath(fileName);
    const auto known = reads.paths.find(fileName);
    return known != reads.paths.end() ? known->second : reads.paths.emplace(fileName, lookUpPath(fileName)).first->second;
}

FileBytes readFileNow(const QFileInfo& info)
{
    FileBytes result;
    result.exists = info.exists();
    // Regular files only: a pipe or a device could block or never end.
    result.tooLarge = info.isFile() && info.size() > kSizeLimit;
    if (!info.isFile() || result.tooLarge)
        return result;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.bytes = file.read(info.size());
    if (!file.atEnd()) // grown since it was looked at: the rest, up to just past the limit
        result.bytes += file.read(kSizeLimit + 1 - result.bytes.size());
    result.tooLarge = result.bytes.size() > kSizeLimit;
    result.readable = file.error() == QFileDevice::NoError && !result.tooLarge;
    return result;
}

FileBytes readFile(const QFileInfo& info)
{
    ReadFiles& reads = readFiles();
    if (reads.depth == 0)
        return readFileNow(info);
    const auto known = reads.files.find(info.filePath());
    return known != reads.files.end() ? known->second : reads.files.emplace(info.filePath(), readFileNow(info)).first->second;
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

// Returns why the file could not be put in place, or an empty text when it was.
//
// By hand rather than with QSaveFile, for what is left behind when the program is killed: the new
// file is written unnamed (O_TMPFILE), then named <name>.new and renamed over the file, so that a
// kill leaves a named temporary file only between those two steps, and under a name the next save
// takes over. QSaveFile names its temporary files at random, and one left behind stays for good.
QString saveFile(const QString& path, const QByteArray& bytes)
{
    // A file behind a link (a dotfile manager's) is replaced where the link leads, as QSaveFile
    // does: renaming over the link itself would cut it off from the file it stood for.
    const QString file = linkedFile(path);
    const QByteArray target = QFile::encodeName(file);
    const QByteArray temporary = target + ".new";
    const QByteArray folder = QFile::encodeName(QFileInfo(file).path());
    // The temporary file is ours to remove: it is made and named only under the lock.
    const auto failure = [&temporary](int fd) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return reason;
    };
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
    bool unnamed = true;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the named one from the start.
        unnamed = false;
        fd = ::open(temporary.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, mode);
    }
    if (fd < 0)
        return failure(fd);
    if (replacing && ::fchmod(fd, mode) != 0) // past the umask, as the old file had it
        return failure(fd);
    // A short write (disk full, file size limit) must never put the shortened file in place.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return failure(fd);
        }
        done += n;
    }
    if (::fsync(fd) != 0)
        return failure(fd);
    if (unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        ::unlink(temporary.constData()); // one a killed save left
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0)
            return failure(fd);
    }
    if (::rename(temporary.constData(), target.constData()) != 0)
        return failure(fd);
    ::close(fd);
    return {};
}

QString& lastRefusal()
{
    static QString message;
    return message;
}

// Says once why a write failed; a save writes many keys, and one reason is enough.
bool refuse(const QString& path, const QString& reason)
{
    const QString message = QStringLiteral("Settings not saved in %1: %2").arg(path, reason);
    if (message != lastRefusal())
        qWarning("%s", qUtf8Printable(message));
    lastRefusal() = message;
    return false;
}

// The file a write of fileName changes, its folder made if need be; empty (and said why) when there
// is none.
QString writablePath(const QString& fileName)
{
    if (isBareName(fileName) && !QDir().mkpath(profileDirectory())) {
        refuse(profileDirectory(), QStringLiteral("the folder cannot be made"));
        return {};
    }
    const QString path = resolvePath(fileName).filePath();
    if (path.isEmpty())
        refuse(fileName, QStringLiteral("no folder for settings"));
    return path;
}

int deliver(QStringView text, int capacity, QString& buffer)
{
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        text = text.first(nul);
    qsizetype count = capacity > 0 ? std::min<qsizetype>(text.size(), capacity - 1) : 0;
    if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate()
        && text[count].isLowSurrogate())
        --count;
    buffer = text.first(count).toString();
    return int(count);
}

QStringView withoutTrailingBlanks(QStringView text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

bool isWritableName(QStringView name, QStringView forbidden)
{
    return !name.isEmpty() && !name.contains(u'\r') && !name.contains(u'\n')
        && std::none_of(forbidden.begin(), forbidden.end(),
                        [name](QChar c) { return name.contains(c); });
}

QString singleLine(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// What a write does to a file's bytes, by the rules at the top of this file, or why it cannot.
struct WriteResult {
    QByteArray bytes;
    QString refusal;     // said on standard error
    bool silent = false; // refused without a word: a name that could not be found again
};

WriteResult applyWrite(const FileBytes& file, QStringView sectionName, QStringView keyName,
                       const QString& value)
{
    if (file.tooLarge)
        return {{}, QStringLiteral("it is larger than %1 bytes").arg(kSizeLimit), false};
    if (file.exists && !file.readable)
        return {{}, QStringLiteral("the file cannot be read"), false};
    const ProfileText text(file.bytes);
    const auto survives = [&text](QStringView name) { return text.decode(text.encode(name)) == name; };
    if (!survives(sectionName) || !survives(keyName))
        return {{}, {}, true};
    if (const QString reason = text.unwritableReason(); !reason.isEmpty())
        return {{}, reason, false};
    const ProfileSpot spot = text.find(sectionName, keyName);
    const QByteArray newValue = text.encode(singleLine(value));
    const QByteArrayView lineBreak = text.lineBreak();
    QByteArray out = text.bytes();
    if (spot.keyFound) {
        out.replace(spot.valueBegin, spot.valueEnd - spot.valueBegin, newValue);
    } else {
        QByteArray keyLine = text.encode(keyName) + '=' + newValue;
        if (spot.sectionFound) {
            if (spot.insertAfterOpenLine)
                keyLine.prepend(lineBreak);
            else
                keyLine.append(lineBreak);
            out.insert(spot.insertAt, keyLine);
        } else {
            if (text.endsInOpenLine())
                out.append(lineBreak);
            out.append('[').append(text.encode(sectionName)).append(']').append(lineBreak);
            out.append(keyLine).append(lineBreak);
        }
    }
    if (text.isWindows1252()) {
        const ProfileText result(out);
        if (result.isUtf8() && !result.isAsciiOnly())
            return {{}, QStringLiteral("its Windows-1252 text would then read as UTF-8"), false};
    }
    out = text.fileBytes(std::move(out));
    if (out.size() > kSizeLimit)
        return {{}, QStringLiteral("it would grow past %1 bytes").arg(kSizeLimit), false};
    return {std::move(out), {}, false};
}

// A file inside an open batch: read once under the batch's lock, the batch's writes applied to it in
// memory, and put in place once, when the outermost batch ends, so that a save is one replace of
// the file and an end at any moment leaves the old file or the new one.
struct PendingFile {
    std::unique_ptr<ProfileLock> lock;
    FileBytes file;
    bool changed = false;
    int depth = 1;
};

int& openBatches()
{
    static int count = 0;
    return count;
}

std::map<QString, PendingFile>& pendingFiles()
{
    static std::map<QString, PendingFile> files;
    return files;
}

PendingFile* pendingFile(const QString& path)
{
    const auto it = pendingFiles().find(path);
    return it == pendingFiles().end() ? nullptr : &it->second;
}
} // namespace

int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultText,
                            QString& buffer, int capacity, const QString& fileName)
{
    const QFileInfo info = readPath(fileName);
    const PendingFile* pending = pendingFile(info.filePath());
    FileBytes file = pending && pending->lock->held() ? pending->file : readFile(info);
    if (file.readable) {
        const ProfileText text(std::move(file.bytes));
        const ProfileSpot spot = text.find(QStringView(section).trimmed(), QStringView(key).trimmed());
        if (spot.keyFound)
            return deliver(text.value(spot), capacity, buffer);
    }
    return deliver(withoutTrailingBlanks(defaultText), capacity, buffer);
}

bool ProfileFileExists(const QString& fileName)
{
    return readPath(fileName).exists();
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName)
{
    const QStringView sectionName = QStringView(section).trimmed();
    const QStringView keyName = QStringView(key).trimmed();
    if (!isWritableName(sectionName, u"]") || !isWritableName(keyName, u"=")
        || keyName.startsWith(u'[') || keyName.startsWith(u';'))
        return false;
    const QString path = writablePath(fileName);
    if (path.isEmpty())
        return false;
    forgetReads();
    if (PendingFile* pending = pendingFile(path)) {
        if (!pending->lock->held())
            return refuse(path, pending->lock->failure());
        WriteResult result = applyWrite(pending->file, sectionName, keyName, value);
        if (result.silent || !result.refusal.isEmpty())
            return result.silent ? false : refuse(path, result.refusal);
        pending->file = {true, true, std::move(result.bytes), false};
        pending->changed = true;
        return true;
    }
    const ProfileLock lock(path);
    if (!lock.held())
        return refuse(path, lock.failure());
    // Looked at again under the lock: another instance may have changed it meanwhile.
    const WriteResult result = applyWrite(readFileNow(QFileInfo(path)), sectionName, keyName, value);
    if (result.silent || !result.refusal.isEmpty())
        return result.silent ? false : refuse(path, result.refusal);
    if (const QString reason = saveFile(path, result.bytes); !reason.isEmpty())
        return refuse(path, reason);
    return true;
}

ProfileWriteBatch::ProfileWriteBatch(const QString& fileName)
{
    // Each save that fails says why, even when an earlier one failed alike; a nested batch is
    // part of the same save.
    if (openBatches()++ == 0)
        lastRefusal().clear();
    m_path = writablePath(fileName);
    if (m_path.isEmpty())
        return;
    if (PendingFile* pending = pendingFile(m_path)) {
        ++pending->depth;
        return;
    }
    PendingFile& pending = pendingFiles()[m_path];
    pending.lock = std::make_unique<ProfileLock>(m_path);
    if (pending.lock->held())
        pending.file = readFileNow(QFileInfo(m_path));
}

ProfileWriteBatch::~ProfileWriteBatch()
{
    --openBatches();
    PendingFile* pending = m_path.isEmpty() ? nullptr : pendingFile(m_path);
    if (!pending || --pending->depth > 0)
        return;
    if (pending->changed) {
        forgetReads();
        if (const QString reason = saveFile(m_path, pending->file.bytes); !reason.isEmpty())
            refuse(m_path, reason);
    }
    pendingFiles().erase(m_path); // lets the lock go, after the file is in place
}

ProfileReadBatch::ProfileReadBatch()
{
    ++readFiles().depth;
}

ProfileReadBatch::~ProfileReadBatch()
{
    if (--readFiles().depth == 0)
        forgetReads();
}
