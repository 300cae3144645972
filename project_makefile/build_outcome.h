#pragma once
// How a build ended, told by the executable its makefile names: its state when the build started
// against its state now.

#include "platform/file_state.h"
#include "project_makefile/makefile_executable.h"

#include <QString>

#include <optional>

/// How a build ended.
enum class BuildOutcome {
    Made,    ///< The executable is there and was written since the build started.
    NotMade, ///< The executable is missing, or is the file that was there at the start, unwritten.
    Unknown, ///< The makefile names no executable that can be found, or the build did not start.
};

/// The executable's state at one moment.
struct ExecutableState {
    bool known = false;             ///< Whether the executable's file could be found out at all.
    std::optional<FileState> file{}; ///< The file, when it is there.
};

/// The state of the executable at a Linux path now; not known for an empty path.
ExecutableState StateOfExecutable(const QString& linuxPath);

/// The outcome from the executable's state at the build's start and now. No clock is compared:
/// every change a later look sees (another file, another size, another time of last write)
/// happened after the first look, whatever the clocks did meanwhile, and an old file with a time
/// ahead of the clock stays "not made" as long as it is unchanged.
BuildOutcome CompareBuildOutcome(const ExecutableState& atStart, const ExecutableState& now);

/// The one line that says how a build ended, with the project's name (the makefile's file name) and
/// the executable's path: for the desktop notification, standard error and the screen reader alike.
QString BuildOutcomeSentence(const QString& projectText, const QString& executablePath, BuildOutcome outcome);

/// A build's watch on its executable: made when the build starts (reading the makefile and taking
/// the executable's state), asked once it has ended.
class BuildOutcomeWatch final {
public:
    /// Reads the makefile the project text names and takes the executable's state now.
    explicit BuildOutcomeWatch(const QString& projectText);

    /// The outcome now: the executable's state now against the one at the start.
    BuildOutcome outcome() const;
    /// The executable the makefile names.
    const MakefileExecutable& executable() const { return m_executable; }
    /// BuildOutcomeSentence for this build and an outcome.
    QString sentence(BuildOutcome outcome) const;

private:
    QString m_projectText;
    MakefileExecutable m_executable;
    ExecutableState m_atStart;
};
