// Stands in for the process side of Windows where Wine runs the Windows programs: the launcher
// that starts one, the loader that every Wine process runs, and the Windows command line it shows.
#pragma once

#include "platform/file_identity.h"

#include <QString>

#include <span>
#include <string_view>
#include <vector>

/// The program that starts a Windows program with its path and arguments ("wine" from PATH), or
/// empty text when there is none: Wine is not installed.
QString FindWineLauncher();

/// The files of Wine's loader that belong with this launcher. Every Wine process runs one of them,
/// wineserver's helpers included, so a process's program file alone never tells which Windows
/// program it runs.
std::vector<FileIdentity> WineLoaderFiles(const QString& launcher);

/// How many leading words of a Wine process's command line RunsWindowsProgram needs.
constexpr std::size_t kWindowsProgramWords = 3;

/// Whether a Wine process whose command line begins with these words runs the Windows program at
/// windowsPath, the two paths compared as Windows compares them.
bool RunsWindowsProgram(std::span<const std::string_view> leadingWords, const QString& windowsPath);
