#include "platform/entry_ignoring_case.h"

#include <algorithm>

QFileInfo FindEntryIgnoringCase(const QString& directory, const QString& name, QDir::Filters filters)
{
    const QFileInfo exact(directory + u'/' + name);
    if (exact.exists())
        return exact;
    const QStringList entries = QDir(directory).entryList(filters, QDir::Name);
    const auto other = std::find_if(entries.begin(), entries.end(), [&name](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return other == entries.end() ? exact : QFileInfo(directory + u'/' + *other);
}

QString PathIgnoringCase(const QString& directory, const QStringList& names, QDir::Filters filters)
{
    QString path = directory;
    bool found = true;
    for (const QString& name : names) {
        if (found) {
            const QFileInfo entry = FindEntryIgnoringCase(path, name, filters);
            found = entry.exists();
            path = entry.filePath();
        } else {
            // Below a name that is not there nothing is: no folder to look in.
            path += u'/' + name;
        }
    }
    return path;
}
