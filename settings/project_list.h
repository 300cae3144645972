#pragma once

#include <QString>
#include <QStringList>

/// The most project entries the list holds; a larger stored count is held at this.
inline constexpr int kMaxProjects = 100;

/// Clears the project list and, when VBINI is 1, puts in Visual Basic's four recent files.
void LoadRecentFiles();

/// Appends the project entries MAK1 to MAK<Count> and chooses the current text (end of LoadSettings).
void LoadProjectEntries();

/// Asks for the name of a makefile and stores it as the last project (the main window's Add button).
void AddProject();

/// Stores each name as Add stores an answer (trimmed, one of fewer than four characters ignored, the
/// same cap), all in one save; the last one taken becomes the current text. For files dropped on
/// the main window.
void AddProjects(const QStringList& names);

/// Whether the list's entry at a position is one of the projects of QBAR.INI, not one of Visual
/// Basic's recent files.
bool IsStoredProject(int position);

/// Takes the project at a position of the list off QBAR.INI in one save, finding it there by its
/// text in the file as it is now: the projects after it move up one number and "Count" goes down.
/// Anything else (a recent file, a position without an entry) is left alone. The makefile itself is
/// never touched.
void RemoveProject(int position);
