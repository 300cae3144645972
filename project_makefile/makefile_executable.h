#pragma once
// The executable a Visual Basic makefile builds. The makefile is a text file of Windows-1252 lines
// (CRLF, or LF): its module files, then Key=value lines, among them ExeName="NAME.EXE" (a bare name
// or a full path) and sometimes Path="..." (the project's folder).

#include <QByteArrayView>
#include <QString>

#include <optional>

/// The values of a makefile's keys that say where its executable goes.
struct MakefileKeys {
    std::optional<QString> exeName; ///< ExeName's value, if the makefile has one.
    std::optional<QString> path;    ///< Path's value, if the makefile has one.
    bool operator==(const MakefileKeys&) const = default;
};

/// Reads ExeName and Path from a makefile's bytes: keys without regard to case, blanks around a key
/// and its value and one pair of double quotes around the value removed; the first line of a key
/// counts.
MakefileKeys ReadMakefileKeys(QByteArrayView bytes);

/// Where a makefile's executable goes.
struct MakefileExecutable {
    /// The executable as the makefile names it, joined to its folder: a Windows path when that folder
    /// is one ("C:\WORK\TOOL.EXE"), else a Linux path. Empty when unknown: no ExeName, or a makefile
    /// that cannot be read.
    QString path;
    /// The Linux path of that file when the makefile was read (see LinuxPathOfExecutable); empty
    /// when it cannot be found out.
    QString file;
};

/// Where the executable at a path as MakefileExecutable::path gives it is now: looked up again, as
/// Wine finds it, since a build may make it under a name that differs only in case.
QString LinuxPathOfExecutable(const QString& path);

/// The executable of the makefile a project text names: ExeName; a name without a drive lies in the
/// folder a Path line names, else in the makefile's folder.
MakefileExecutable ExecutableOfMakefile(const QString& projectText);
