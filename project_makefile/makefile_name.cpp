#include "project_makefile/makefile_name.h"

#include "platform/programs/program_start.h"
#include "platform/wine/wine_prefix.h"
#include "platform/wine/windows_path.h"

#include <QFileInfo>

QString MakefileName(const QString& projectText)
{
    return FileNameWithinQuotes(projectText).toString();
}

QString LinuxPathOfName(const QString& name)
{
    if (name.startsWith(u'/'))
        return name;
    return LinuxPathOfWindowsPath(name);
}

bool MakefileKnownMissing(const QString& projectText)
{
    const QString path = LinuxPathOfName(MakefileName(projectText));
    // exists() follows links: a link that leads nowhere is a makefile that is not there.
    return !path.isEmpty() && !QFileInfo::exists(path);
}
