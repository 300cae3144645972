// Stands in for the windowing toolkit's program-start service (Shell), which starts a program from a command line.
#pragma once

#include "platform/file_identity.h"

#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

/// Show modes for a started program's first window.
enum ShowMode : int { SW_SHOWNORMAL = 1, SW_MINIMIZE = 6 };

/// A program start that failed; what() names the command line's program and the reason.
class ShellError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A program that runs as itself: its instances are the processes that execute its file.
struct NativeProgram {};

/// A #! script: its processes execute the program its #! line runs, and show the script's path
/// among the first words of their command lines.
struct ScriptProgram {
    /// The program file its processes execute (through env, the one env finds); nothing when none is found.
    std::optional<FileIdentity> interpreter{};
    std::string path{};         ///< The script as started (absolute), in the file system's encoding.
    std::string resolvedPath{}; ///< The same with every symbolic link resolved.
    /// How many leading words of its processes' command lines may hold its path (the words of its
    /// #! line, and one for the path).
    std::size_t leadingWords = 0;
};

/// A Windows program run through Wine: its processes execute one of Wine's loader files, as every
/// Wine process does, and show the Windows command line.
struct WindowsProgram {
    QString windowsPath{}; ///< Its path as the command line gave it; empty when Wine was named with no Windows path after it.
    std::vector<FileIdentity> wineLoaders{}; ///< The loader files of the Wine it runs through.
    std::string winePrefix{}; ///< The prefix it runs in, in the file system's encoding.
};

/// What a start ran, with what tells its processes from others. A variant rather than an enum
/// beside fields for every kind: each kind holds only what it needs, and a std::visit that leaves
/// a kind out does not compile.
using ProgramKind = std::variant<NativeProgram, ScriptProgram, WindowsProgram>;

/// What is remembered about one started instance.
struct StartedProgram {
    pid_t pid = 0; ///< Process id of the started program.
    /// The program file the command line named (the script for a #! script, the Windows program's
    /// file for a Windows path).
    FileIdentity file{};
    unsigned long long startTime = 0; ///< When the process started, to tell it from a later one with its pid.
    ProgramKind kind{};
    /// The show mode it was started with. Kept, not passed on (see Shell).
    int showMode = 0;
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

/// The name in a file name as a command line gets it: the text within the blanks around it and
/// one pair of double quotes.
QStringView FileNameWithinQuotes(QStringView fileName);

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
