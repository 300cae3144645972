#pragma once

#include <QString>

/// The most project entries the list holds; a larger stored count is held at this.
inline constexpr int kMaxProjects = 100;

/// Clears the project list and, when VBINI is 1, puts in Visual Basic's four recent files.
void LoadRecentFiles();

/// Appends the project entries MAK1 to MAK<Count> and chooses the current text (end of LoadSettings).
void LoadProjectEntries();

/// Asks for the name of a makefile and stores it as the last project (the main window's Add button).
void AddProject();
