// Stands in for the windowing toolkit's program-start service (Shell), which starts a program from a command line.
#pragma once

#include "platform/file_identity.h"

#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// Show modes for a started program's first window.
enum ShowMode : int { SW_SHOWNORMAL = 1, SW_MINIMIZE = 6 };

/// A program start that failed; what() names the command line's program and the reason.
class ShellError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What is remembered about one started instance.
struct StartedProgram {
    pid_t pid = 0;         ///< Process id of the started program.
    dev_t device = 0;      ///< Device of the program file (of the script file for a #! script).
    ino_t inode = 0;       ///< Inode of that file.
    bool isScript = false; ///< Started through its #! line: its instances run an interpreter.
    unsigned long long startTime = 0; ///< When the process started, to tell it from a later one with its pid.
    /// For a script, the program file its processes execute (through env, the one env finds); nothing when none is found.
    std::optional<FileIdentity> interpreter{};
    std::string path{};         ///< The program file as started (absolute), in the file system's encoding.
    std::string resolvedPath{}; ///< The same with every symbolic link resolved.
    QString windowsPath{}; ///< For a Windows program run through Wine: its path as the command line gave it.
    std::vector<FileIdentity> wineLoaders{}; ///< For a start through Wine: the loader files of that Wine (else empty).
    std::string winePrefix{}; ///< For a start through Wine: the prefix it runs in, in the file system's encoding.
    /// For a script: how many leading words of its processes' command lines may hold its path (the
    /// words of its #! line, and one for the path).
    std::size_t scriptWords = 0;
    /// The show mode it was started with. Kept, not passed on (see Shell).
    int showMode = 0;

    /// The program file (the script file for a #! script) as an identity.
    FileIdentity file() const { return {device, inode}; }
};

/// Hands out instance handles 1, 2, 3... for started programs; after 32767 it wraps to 1 and reuses the oldest entry.
class StartedProgramTable final {
public:
    /// Records a started program and returns its new handle.
    int16_t add(const StartedProgram& program);
    /// The program behind a handle, or nothing for a handle never handed out.
    std::optional<StartedProgram> find(int16_t handle) const;
    /// The handle handed out last, or 0 before the first.
    int16_t last() const { return m_entries.empty() ? int16_t(0) : int16_t(m_next == 1 ? 32767 : m_next - 1); }

private:
    std::vector<StartedProgram> m_entries; // handle h at index h - 1
    int16_t m_next = 1;
};

/// Starts the program that the command line's first word names, detached, with the other words as its arguments (a Windows path through Wine); returns its instance handle or throws ShellError, saying why on standard error.
int16_t Shell(const QString& commandLine, int showMode);

/// Whether a command line's program part starts a Windows program through Wine: it is a Windows
/// path, or names Wine's launcher or loader with a Windows path after it ("wine C:\VB\VB.EXE").
bool StartsWindowsProgram(const QString& programPart);

/// A file name as the program that programPart starts is to be given it. For a Windows program run
/// through Wine, an absolute Linux path (the name within the blanks and the one pair of double
/// quotes around it, which stay) becomes its Windows path in the prefix; one that no drive reaches
/// stays as it is, which standard error says once. For any other program the name stays as it is.
QString FileNameForProgram(const QString& programPart, const QString& fileName);

/// The program behind an instance handle returned by Shell, or nothing for an unknown handle.
std::optional<StartedProgram> FindStartedProgram(int16_t instance);

/// The instance handle Shell returned last, or 0 before its first start: for the tests of the
/// commands, which keep no handle of VB Load's start.
int16_t LastStartedInstance();
