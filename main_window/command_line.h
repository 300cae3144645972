#pragma once

#include <QString>

/// What the program's command line asks for.
struct CommandLineRequest {
    enum class Mode {
        Window,  ///< The main window (no option of its own; other arguments are left to Qt).
        Compile, ///< --compile MAKEFILE: build it from the shell, with no window.
        List,    ///< --list: print the project list, with no window.
    };
    Mode mode = Mode::Window;
    QString makefile; ///< For Compile: the makefile as given.
};

/// Reads the command line before any application object exists, so that none of these needs a
/// display: --help and --version print and end the program with status 0, and a wrong command line
/// for --compile or --list says why on standard error and ends it with status 2.
CommandLineRequest ReadCommandLine(int argc, char* argv[]);
