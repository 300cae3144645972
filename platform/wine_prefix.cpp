// Stands in for Windows' drive letters and Windows directory, which Wine keeps in a prefix folder.
//
// A prefix holds dosdevices/<letter>: links to the folders the drives stand for (c: -> ../drive_c)
// and keeps the Windows directory at C:\windows. Windows matches names without regard to case and
// takes repeated separators, or '/', as one '\'; Wine does the same on its way to the Linux file.
#include "platform/wine_prefix.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The entry of a folder with this name, or else one whose name differs only in case.
QString findEntry(const QString& directory, const QString& name)
{
    const QString exact = directory + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
    const auto other = std::find_if(entries.begin(), entries.end(), [&name](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return other == entries.end() ? QString() : directory + u'/' + *other;
}

} // namespace

bool IsWindowsPath(QStringView text)
{
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 && text[1] == u':'
        && text[2] == u'\\';
}

QString WinePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

QString MapWindowsPath(QStringView windowsPath)
{
    if (!IsWindowsPath(windowsPath))
        return {};
    QString path = findEntry(WinePrefix() + QStringLiteral("/dosdevices"),
                             windowsPath.first(2).toString().toLower());
    static const QRegularExpression separators(QStringLiteral("[\\\\/]+"));
    const QStringList names = windowsPath.sliced(3).toString().split(separators, Qt::SkipEmptyParts);
    for (auto name = names.begin(); name != names.end() && !path.isEmpty(); ++name)
        path = findEntry(path, *name);
    return path;
}

QString GetWindowsDirectory()
{
    return QStringLiteral("C:\\windows");
}
