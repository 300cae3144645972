#include "project_makefile/makefile_executable.h"

#include "platform/blank.h"
#include "platform/entry_ignoring_case.h"
#include "platform/profile/windows_1252.h"
#include "platform/wine/windows_path.h"
#include "project_makefile/makefile_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A makefile is a few kilobytes; more is no makefile, and is not read whole.
constexpr qint64 kMaxMakefileBytes = 1 << 20;

QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

QString unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

// A place named as the makefile names places: a folder to start from (a Windows drive such as "C:\",
// or a Linux folder as it stands) and the names below it.
struct Place {
    QString folder;
    QStringList names;

    bool windows() const { return IsWindowsPath(folder); }
    QString path() const
    {
        const QChar separator = windows() ? u'\\' : u'/';
        QString joined = folder;
        for (const QString& name : names)
            joined += (joined.endsWith(separator) ? QString() : QString(separator)) + name;
        return joined;
    }
};

// The folder a makefile lies in.
Place folderOfMakefile(const QString& makefile)
{
    if (!IsWindowsPath(makefile))
        return {QFileInfo(makefile).path(), {}};
    QStringList names = WindowsPathNames(QStringView(makefile).sliced(3));
    if (!names.isEmpty())
        names.removeLast();
    return {makefile.first(3), names};
}

// A name from the makefile as Windows reads it against the folder it is relative to: a full path
// stands alone, a rooted one ("\OUT\X.EXE") starts at the folder's drive (at "/" below a Linux
// folder), any other goes on from the folder.
Place resolved(const Place& folder, const QString& name)
{
    if (IsWindowsPath(name))
        return {name.first(3), WindowsPathNames(QStringView(name).sliced(3))};
    if (name.startsWith(u'\\') || name.startsWith(u'/'))
        return {folder.windows() ? folder.folder : QStringLiteral("/"), WindowsPathNames(name)};
    return {folder.folder, folder.names + WindowsPathNames(name)};
}

// Only a plain file is read: opening a named pipe would wait for a writer that may never come.
std::optional<QByteArray> makefileBytes(const QString& linuxPath)
{
    QFile file(linuxPath);
    if (!QFileInfo(linuxPath).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(kMaxMakefileBytes); // a read that fails gives no bytes, so no ExeName
}

} // namespace

// Wine finds a file below a Linux folder, as below a drive, whatever the case of its names; those
// folders of the path that are there as named (the makefile's, at least) are taken as they stand.
QString LinuxPathOfExecutable(const QString& path)
{
    if (IsWindowsPath(path))
        return LinuxPathOfName(path);
    if (!path.startsWith(u'/'))
        return {};
    const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    qsizetype there = names.size();
    while (there > 0 && !QFileInfo::exists(u'/' + names.first(there).join(u'/')))
        --there;
    // cleanPath: below "/" the look-up joins with a second '/'.
    return QDir::cleanPath(PathIgnoringCase(u'/' + names.first(there).join(u'/'), names.sliced(there),
                                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

MakefileKeys ReadMakefileKeys(QByteArrayView bytes)
{
    MakefileKeys keys;
    const QString text = FromWindows1252(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView key = trimmedBlanks(line.first(equals));
        const QString value = unquoted(trimmedBlanks(line.sliced(equals + 1)));
        if (!keys.exeName && key.compare(u"ExeName", Qt::CaseInsensitive) == 0)
            keys.exeName = value;
        else if (!keys.path && key.compare(u"Path", Qt::CaseInsensitive) == 0)
            keys.path = value;
    }
    return keys;
}

MakefileExecutable ExecutableOfMakefile(const QString& projectText)
{
    const QString makefile = MakefileName(projectText);
    const QString makefileFile = LinuxPathOfName(makefile);
    if (makefileFile.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = makefileBytes(makefileFile);
    if (!bytes)
        return {};
    const MakefileKeys keys = ReadMakefileKeys(*bytes);
    if (!keys.exeName || keys.exeName->isEmpty())
        return {};
    const Place makefileFolder = folderOfMakefile(makefile);
    const Place folder = keys.path && !keys.path->isEmpty() ? resolved(makefileFolder, *keys.path) : makefileFolder;
    const Place executable = resolved(folder, *keys.exeName);
    return {executable.path(), LinuxPathOfExecutable(executable.path())};
}
