#pragma once
// Stands in for the way Windows finds a file: its names match whatever their case.

#include <QDir>
#include <QFileInfo>
#include <QString>

/// The entry of a folder with this name, or else the first (in name order) of the entries that
/// filters admits whose name differs from it only in case; when there is neither, the entry with
/// the name as given, which does not exist. The status it was looked up by comes with it.
QFileInfo FindEntryIgnoringCase(const QString& directory, const QString& name, QDir::Filters filters);
