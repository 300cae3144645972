// Stands in for the process side of Windows where Wine runs the Windows programs: the launcher
// that starts one, the loader that every Wine process runs, and the Windows command line it shows.
//
// Seen on Wine 8 (Debian 12): /usr/bin/wine is a script that hands over with exec to the loader
// /usr/lib/wine/wine or wine64; other builds keep the loader, and the preloader that may run in
// its place, beside the launcher. The loader rewrites its process's command line to the Windows
// one, first word the program's path as it was given ("c:\vb\vb.exe /M D:\X.MAK"). A 16-bit
// program runs inside winevdm.exe, which shows "C:\windows\syswow64\winevdm.exe --app-name
// c:\VB\VB.EXE c:\vb\vb.exe /M D:\X.MAK", the program's full path after --app-name. A program
// the first loader cannot run in its own process (a 16-bit or 64-bit one under the 32-bit loader)
// runs in a new one, while the first shows "start.exe /exec c:\vb\vb.exe ..." and waits for it.
#include "platform/wine/wine_processes.h"

#include "platform/wine/windows_path.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The loader's file names in the builds seen: 32- and 64-bit, each with its preloader.
const char* const kLoaderNames[] = {"wine", "wine64", "wine-preloader", "wine64-preloader"};

void addIdentity(const QString& path, std::vector<FileIdentity>& identities)
{
    const std::optional<FileIdentity> identity = IdentityOfFile(QFile::encodeName(path).constData());
    if (identity && std::find(identities.begin(), identities.end(), *identity) == identities.end())
        identities.push_back(*identity);
}

QString decoded(std::string_view word)
{
    return QFile::decodeName(QByteArray(word.data(), qsizetype(word.size())));
}

bool isWinevdm(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return QStringView(path).sliced(slash + 1).compare(u"winevdm.exe", Qt::CaseInsensitive) == 0;
}

} // namespace

QString FindWineLauncher()
{
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

std::vector<FileIdentity> WineLoaderFiles(const QString& launcher)
{
    QStringList folders{QFileInfo(QFileInfo(launcher).canonicalFilePath()).path(),
                        QStringLiteral("/usr/lib/wine")};
    folders.removeDuplicates();
    std::vector<FileIdentity> identities;
    for (const QString& folder : folders) {
        for (const char* name : kLoaderNames)
            addIdentity(folder + u'/' + QLatin1StringView(name), identities);
    }
    if (const QString loader = qEnvironmentVariable("WINELOADER"); !loader.isEmpty())
        addIdentity(loader, identities);
    return identities;
}

bool RunsWindowsProgram(std::span<const std::string_view> leadingWords, const QString& windowsPath)
{
    if (leadingWords.empty())
        return false;
    const QString program = decoded(leadingWords[0]);
    if (SameWindowsPath(program, windowsPath))
        return true;
    return leadingWords.size() >= 3 && isWinevdm(program) && leadingWords[1] == "--app-name"
        && SameWindowsPath(decoded(leadingWords[2]), windowsPath);
}
