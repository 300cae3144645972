#pragma once

#include <QString>

#include <optional>

// The project enters as the program is to be given it: a Linux path as its Windows path for a
// Windows program run through Wine (see FileNameForProgram), else as it stands.

/// Why a command must not start Visual Basic with a project, in the words the user is told.
struct StartRefusal {
    enum class Reason {
        NoProject,       ///< A build with an empty field: "There is no project to build."
        MakefileMissing, ///< A makefile known to be gone: "The file NAME cannot be found."
    };
    Reason reason;
    QString text;
};

/// Nothing when a command may start Visual Basic with the project: a build (building) needs one, and
/// neither opening nor building starts with a makefile known to be gone (MakefileKnownMissing).
std::optional<StartRefusal> RefusalToStart(const QString& project, bool building);

/// The command line that opens a project in Visual Basic: the program, a blank, the project.
QString OpenCommandLine(const QString& project);
/// The command line that has Visual Basic build a project: the program, " /M ", the project.
QString BuildCommandLine(const QString& project);

/// Starts Visual Basic building a project, minimized, and keeps its instance handle in
/// BuildInstance: Compile's start, and a build from the command line. Throws ShellError when
/// nothing starts.
void StartBuild(const QString& project);

/// VB Load: starts Visual Basic with the project in Filelist.
void VBLoad();
/// Compile: shows Working, starts the build minimized and starts watching it.
void Compile();
/// One tick of the build monitor: once the environment has ended, puts everything back.
void BuildMonitorTick();
