#pragma once
// A project's makefile as the list's field names it, and where that file is on this machine.

#include <QString>

/// The makefile's name in a project text: the text within the blanks around it and one pair of
/// double quotes, as the name reaches Visual Basic.
QString MakefileName(const QString& projectText);

/// The Linux path at which the file a name names is, or would be: an absolute Linux path as it
/// stands, a Windows path through the Wine prefix's drive links, each name matched without regard
/// to case. Empty when that cannot be found out: a relative name, or a drive the prefix lacks.
QString LinuxPathOfName(const QString& name);

/// Whether the makefile a project text names is known not to be there: its place can be found out
/// (see LinuxPathOfName) and nothing is at it. An empty text, or a name that cannot be mapped, is
/// not known to be missing.
bool MakefileKnownMissing(const QString& projectText);
