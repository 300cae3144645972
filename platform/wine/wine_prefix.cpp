// Stands in for Windows' drive letters and Windows directory, which Wine keeps in a prefix folder.
//
// A prefix holds dosdevices/<letter>: links to the folders the drives stand for (c: -> ../drive_c)
// and keeps the Windows directory at C:\windows. Windows matches names without regard to case and
// takes repeated separators, or '/', as one '\'; Wine does the same on its way to the Linux file.
#include "platform/wine/wine_prefix.h"

#include "platform/entry_ignoring_case.h"
#include "platform/wine/windows_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

std::optional<FolderIdentity> folderIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{st.st_dev, st.st_ino};
}

struct Drive {
    QChar letter;
    FolderIdentity folder;
};

// The prefix's drives, by letter, each with the folder its link leads to; a link that leads nowhere
// is no drive.
std::vector<Drive> drives()
{
    const QString dosdevices = WinePrefix() + QStringLiteral("/dosdevices");
    std::vector<Drive> found;
    for (const QString& name : QDir(dosdevices).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.size() != 2 || name[1] != u':' || !name[0].isLetter() || name[0].unicode() >= 128)
            continue;
        if (const std::optional<FolderIdentity> folder = folderIdentity(dosdevices + u'/' + name))
            found.push_back({name[0].toUpper(), *folder});
    }
    std::sort(found.begin(), found.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return found;
}

} // namespace

QString WinePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

QString MapWindowsPath(QStringView windowsPath)
{
    const QString path = LinuxPathOfWindowsPath(windowsPath);
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

QString LinuxPathOfWindowsPath(QStringView windowsPath)
{
    if (!IsWindowsPath(windowsPath))
        return {};
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QFileInfo entry = FindEntryIgnoringCase(WinePrefix() + QStringLiteral("/dosdevices"),
                                            windowsPath.first(2).toString().toLower(), filters);
    // The drive's own folder rather than its link, so that the path reads as the file's place.
    return entry.exists()
        ? PathIgnoringCase(entry.canonicalFilePath(), WindowsPathNames(windowsPath.sliced(3)), filters)
        : QString();
}

// As Wine finds it: the folders from the path itself up to "/" are compared, by identity rather than
// by name, with the folders the drives lead to, so that a drive is found through any link on the way
// (a prefix that is itself a link, say). Two drives of one folder: the first letter.
QString WindowsPathOfLinuxFile(const QString& linuxPath)
{
    if (!linuxPath.startsWith(u'/') || linuxPath.contains(u'\\'))
        return {};
    const std::vector<Drive> known = drives();
    const QStringList names = QDir::cleanPath(linuxPath).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype leading = names.size(); leading >= 0; --leading) {
        const std::optional<FolderIdentity> folder =
            folderIdentity(u'/' + names.first(leading).join(u'/'));
        if (!folder)
            continue;
        const auto drive = std::find_if(known.begin(), known.end(),
                                        [&folder](const Drive& d) { return d.folder == *folder; });
        if (drive != known.end())
            return drive->letter + QStringLiteral(":\\") + names.sliced(leading).join(u'\\');
    }
    return {};
}

QString GetWindowsDirectory()
{
    return QStringLiteral("C:\\windows");
}
