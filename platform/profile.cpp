// Stands in for KERNEL's private profile functions GetPrivateProfileString and WritePrivateProfileString.
//
// Beyond the file layout (see profile_text.cpp), the rules chosen here:
// - A bare file name lives in <config>/quillbar, which the first write creates; a name with a
//   directory in it is used as given. When the exact name does not exist but a file whose name
//   differs only in case does, that one is used, as file names are case-insensitive on Windows.
// - Every call reads the file afresh: other programs (Visual Basic) change VB.INI behind our back.
// - Only regular files up to kSizeLimit are read; anything else (a directory, a device, an unreadable
//   or oversized file) reads as missing, and a write to it fails rather than lose what it holds.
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
//   replaced whole. Inside a ProfileWriteBatch the writes share the batch's lock.
// - A write that fails says why once on standard error: the callers never look at the result. A
//   batch (a save) says it again, if it fails for the same reason as an earlier one.
// - A line break in a written value becomes a blank, so a value can never add lines or keys; a name
//   that could not be found again (empty, with a line break, a key with '=' or starting with '[' or
//   ';', a section with ']', one the file's encoding cannot hold: a lone surrogate, or in a
//   Windows-1252 file a character outside the code page) is refused.
#include "platform/profile.h"

#include "platform/profile_lock.h"
#include "platform/profile_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
constexpr qint64 kSizeLimit = 16 * 1024 * 1024;

bool isBareName(const QString& fileName)
{
    return !fileName.contains(u'/');
}

QString profileDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/quillbar");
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
    const QFileInfo exact(directory + u'/' + name);
    if (exact.exists())
        return exact;
    const QStringList entries = QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const auto other = std::find_if(entries.begin(), entries.end(), [&name](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return other == entries.end() ? exact : QFileInfo(directory + u'/' + *other);
}

struct FileBytes {
    bool exists = false;
    bool readable = false;
    QByteArray bytes;
};

FileBytes readFile(const QFileInfo& info)
{
    FileBytes result;
    result.exists = info.exists();
    // Regular files only: a pipe or a device could block or never end.
    if (!info.isFile() || info.size() > kSizeLimit)
        return result;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.bytes = file.read(info.size());
    if (!file.atEnd()) // grown since it was looked at: the rest, up to just past the limit
        result.bytes += file.read(kSizeLimit + 1 - result.bytes.size());
    result.readable = file.error() == QFileDevice::NoError && result.bytes.size() <= kSizeLimit;
    return result;
}

// Returns why the file could not be put in place, or an empty text when it was.
QString saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, and the count checked: through the buffer, a write cut short (disk full, file size
    // limit) is reported as complete and commit() puts the shortened file in place (Qt 6.4).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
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
} // namespace

int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultText,
                            QString& buffer, int capacity, const QString& fileName)
{
    FileBytes file = readFile(resolvePath(fileName));
    if (file.readable) {
        const ProfileText text(std::move(file.bytes));
        const ProfileSpot spot = text.find(QStringView(section).trimmed(), QStringView(key).trimmed());
        if (spot.keyFound)
            return deliver(text.value(spot), capacity, buffer);
    }
    return deliver(withoutTrailingBlanks(defaultText), capacity, buffer);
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
    const ProfileLock lock(path);
    if (!lock.held())
        return refuse(path, lock.failure());
    // Looked at again under the lock: another instance may have changed it meanwhile.
    FileBytes file = readFile(QFileInfo(path));
    if (file.exists && !file.readable)
        return refuse(path, QStringLiteral("the file cannot be read"));

    const ProfileText text(std::move(file.bytes));
    const auto survives = [&text](QStringView name) { return text.decode(text.encode(name)) == name; };
    if (!survives(sectionName) || !survives(keyName))
        return false;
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
    if (!text.isUtf8()) {
        const ProfileText result(out);
        if (result.isUtf8() && !result.isAsciiOnly())
            return refuse(path, QStringLiteral("its Windows-1252 text would then read as UTF-8"));
    }
    if (out.size() > kSizeLimit)
        return refuse(path, QStringLiteral("it would grow past %1 bytes").arg(kSizeLimit));
    if (const QString reason = saveFile(path, out); !reason.isEmpty())
        return refuse(path, reason);
    return true;
}

namespace {
int& openBatches()
{
    static int count = 0;
    return count;
}
} // namespace

ProfileWriteBatch::ProfileWriteBatch(const QString& fileName)
{
    // Each save that fails says why, even when an earlier one failed alike; a nested batch is
    // part of the same save.
    if (openBatches()++ == 0)
        lastRefusal().clear();
    if (const QString path = writablePath(fileName); !path.isEmpty())
        m_lock = std::make_unique<ProfileLock>(path, ProfileLock::Scope::Batch);
}

ProfileWriteBatch::~ProfileWriteBatch()
{
    --openBatches();
}
