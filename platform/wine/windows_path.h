// Stands in for the way Windows reads a path: a drive letter, then names between separators, '\'
// or '/', a run of them taken as one, and case ignored.
#pragma once

#include <QString>
#include <QStringList>

/// Whether a text is a Windows path with a drive: a letter, a colon and a backslash ("C:\VB\VB.EXE").
bool IsWindowsPath(QStringView text);

/// The names of a path (or of a path's part after its drive), as Windows reads them.
QStringList WindowsPathNames(QStringView path);

/// Whether two Windows paths are the same as Windows compares them.
bool SameWindowsPath(const QString& a, const QString& b);
