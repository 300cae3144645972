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
