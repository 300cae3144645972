// Stands in for the windowing toolkit's program-start service (Shell), which starts a program from a command line.
#include "platform/program_start.h"

#include "platform/process_status.h"
#include "platform/script_interpreter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>

int16_t StartedProgramTable::add(const StartedProgram& program)
{
    const int16_t handle = m_next;
    const auto index = static_cast<std::size_t>(handle - 1);
    if (index < m_entries.size())
        m_entries[index] = program;
    else
        m_entries.push_back(program);
    m_next = handle == std::numeric_limits<int16_t>::max() ? int16_t(1) : int16_t(handle + 1);
    return handle;
}

std::optional<StartedProgram> StartedProgramTable::find(int16_t handle) const
{
    if (handle < 1 || static_cast<std::size_t>(handle) > m_entries.size())
        return std::nullopt;
    return m_entries[static_cast<std::size_t>(handle - 1)];
}

namespace {

StartedProgramTable& startedPrograms()
{
    static StartedProgramTable table;
    return table;
}

[[noreturn]] void fail(const QString& reason)
{
    throw ShellError(reason.toStdString());
}

// The program part is a Linux path: with a slash it is taken as it stands (relative to the working
// directory), a bare name is looked up in PATH, as the exec family does.
QString resolveProgram(const QString& program)
{
    if (program.contains(u'/'))
        return QFileInfo(program).absoluteFilePath();
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        fail(QStringLiteral("cannot start \"%1\": no such program in PATH").arg(program));
    return found;
}

unsigned long long startTimeOf(pid_t pid)
{
    const std::optional<ProcessStatus> status = ReadProcessStatus(std::to_string(pid).c_str());
    return status ? status->startTime : 0;
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

} // namespace

int16_t Shell(const QString& commandLine, int showMode)
{
    // splitCommand skips leading blanks; here they mean the program part is empty (an empty
    // VbExePath), and the project text must never be taken for the program.
    if (commandLine.isEmpty() || commandLine.front().isSpace())
        fail(QStringLiteral("cannot start \"%1\": the command line names no program").arg(commandLine));
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty() || arguments.front().isEmpty())
        fail(QStringLiteral("cannot start \"%1\": the command line names no program").arg(commandLine));
    const QString path = resolveProgram(arguments.takeFirst());

    // Checked here as well as by the start itself: the file's identity is needed for the usage
    // count, and a directory or a plain file must fail with a clear reason.
    const QByteArray encodedPath = QFile::encodeName(path);
    struct stat st {};
    if (::stat(encodedPath.constData(), &st) != 0)
        fail(QStringLiteral("cannot start \"%1\": no such file").arg(path));
    if (S_ISDIR(st.st_mode))
        fail(QStringLiteral("cannot start \"%1\": it is a directory").arg(path));
    if (!S_ISREG(st.st_mode) || ::access(encodedPath.constData(), X_OK) != 0)
        fail(QStringLiteral("cannot start \"%1\": not an executable file").arg(path));

    // Show modes are not passed on: neither X11 nor Wayland has a portable way to ask another
    // program to show its first window minimized or to leave the activation elsewhere, so the
    // started program and the window manager decide. Both modes start the program alike.
    Q_UNUSED(showMode);

    // No shell sees the line: the program is executed directly with the split arguments.
    // startDetached forks twice and puts the program in its own session, so it outlives the tool
    // and is never our child (no zombie); with a pid pointer it also reports a failed exec.
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        fail(QStringLiteral("cannot start \"%1\": %2").arg(path, process.errorString()));

    StartedProgram started{.pid = static_cast<pid_t>(pid),
                           .device = st.st_dev,
                           .inode = st.st_ino,
                           .startTime = startTimeOf(static_cast<pid_t>(pid))};
    // A script's processes execute the program its #! line runs, not the script.
    if (const std::optional<HashBangLine> line = ReadHashBangLine(path)) {
        started.isScript = true;
        started.interpreter = identityOf(ProgramRunningScript(*line));
    }
    started.path = encodedPath.toStdString();
    started.resolvedPath = QFile::encodeName(QFileInfo(path).canonicalFilePath()).toStdString();
    return startedPrograms().add(started);
}

std::optional<StartedProgram> FindStartedProgram(int16_t instance)
{
    return startedPrograms().find(instance);
}
