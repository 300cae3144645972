#pragma once
// Stands in for the way Windows finds a file: its names match whatever their case.

#include <QDir>
#include <QFileInfo>
#include <QString>

/// The entry of a folder with this name, or else the first (in name order) of the entries that
/// filters admits whose name differs from it only in case; when there is neither, the entry with
/// the name as given, which does not exist. The status it was looked up by comes with it.
QFileInfo FindEntryIgnoringCase(const QString& directory, const QString& name, QDir::Filters filters);

/// The path below a folder that names lead to, each found as FindEntryIgnoringCase finds it; below a
/// name that matches nothing the rest is kept as given. So the path names an existing file exactly
/// when one is there whatever the case of its names.
QString PathIgnoringCase(const QString& directory, const QStringList& names, QDir::Filters filters);
