// Part of the stand-in for the program-start service (Shell): which program ends up running a #! script.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

/// The first line of a #! script as the kernel reads it: the interpreter and its one optional argument.
struct HashBangLine {
    QString interpreter;
    QString argument; ///< Everything after the interpreter, blanks at both ends dropped; the kernel passes it as one word.
};

/// The #! line of the file, or nothing when the file does not start with "#!" (or cannot be read).
std::optional<HashBangLine> ReadHashBangLine(const QString& path);

/// The program file whose process runs the script: the interpreter, or, for "env NAME" (with or without -S), the NAME that env finds in PATH; empty when none is found.
QString ProgramRunningScript(const HashBangLine& line);

/// How many words the #! line has, the interpreter's name included, when its argument is split at
/// blanks as env -S splits it: no more words than that come before the script's path in the command
/// line of a process running the script.
std::size_t HashBangWords(const HashBangLine& line);
