#pragma once

#include "main_window/command_line.h"

/// Runs --compile or --list with an application object that loads no window system, so that no
/// display is needed; returns the exit status (after a signal, the program ends as the signal ends
/// it).
int RunFromShell(int argc, char* argv[], const CommandLineRequest& request);

/// --compile: builds a makefile as Compile does (the settings' Visual Basic, " /M ", the same start
/// and the same usage count) and waits, without the window's poll, until the count is 0. Never opens
/// the project afterwards. Prints the outcome's line; 0 when the executable was made, else 1 (the
/// reason on standard error when nothing started). Needs the application object.
int CompileFromShell(const QString& makefile);

/// --list: prints the project list as the main window shows it, one entry a line (an empty entry as
/// an empty line); 0.
int ListFromShell();
