// Stands in for the windowing toolkit's program-start service (Shell), which starts a program from a command line.
#include "platform/programs/program_start.h"

#include "platform/programs/find_program.h"
#include "platform/programs/process_status.h"
#include "platform/programs/script_interpreter.h"
#include "platform/wine/windows_path.h"
#include "platform/wine/wine_prefix.h"
#include "platform/wine/wine_processes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The only message the user sees is the caller's; standard error says why, once for each reason,
// as a build that reloads may fail the same way many times.
void sayOnce(const QString& reason)
{
    static QSet<QString> said;
    if (!said.contains(reason)) {
        said.insert(reason);
        qWarning("%s", qUtf8Printable(reason));
    }
}

[[noreturn]] void fail(const QString& reason)
{
    sayOnce(reason);
    throw ShellError(reason.toStdString());
}

QString resolveProgram(const QString& program)
{
    const QString found = FindProgram(program);
    if (found.isEmpty())
        fail(QStringLiteral("cannot start \"%1\": no such program in PATH").arg(program));
    return found;
}

bool isWineLoader(const std::vector<FileIdentity>& loaders, const FileIdentity& file)
{
    return std::find(loaders.begin(), loaders.end(), file) != loaders.end();
}

unsigned long long startTimeOf(pid_t pid)
{
    const std::optional<ProcessStatus> status = ReadProcessStatus(std::to_string(pid).c_str());
    return status ? status->startTime : 0;
}

// What a path names (links followed), looked at before anything starts: checked here as well as by
// the start itself, as the file's identity is what the usage count looks for, and a start of what
// cannot run must fail with a clear reason. Nothing for an empty path or one that names nothing.
std::optional<struct stat> statusOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

FileIdentity identityOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino};
}

WindowsProgram windowsProgram(const QString& windowsPath, std::vector<FileIdentity> wineLoaders)
{
    return {windowsPath, std::move(wineLoaders), QFile::encodeName(WinePrefix()).toStdString()};
}

// What is executed for a command line's program part, and what is remembered of it.
struct Launch {
    QString program;
    QStringList arguments;
    StartedProgram started;
};

// A Windows path names a file of the Wine prefix's drives, checked before anything starts as
// Windows checks it; Wine's launcher runs it, with the path as given and the other words after it.
Launch windowsLaunch(const QString& windowsPath, QStringList arguments)
{
    const QString launcher = FindWineLauncher();
    if (launcher.isEmpty())
        fail(QStringLiteral("cannot start \"%1\": Windows programs need Wine, and there is no "
                            "\"wine\" in PATH; install Wine")
                 .arg(windowsPath));
    const std::optional<struct stat> st = statusOf(MapWindowsPath(windowsPath));
    if (!st || !S_ISREG(st->st_mode))
        fail(QStringLiteral("cannot start \"%1\": no such file in the Wine prefix %2")
                 .arg(windowsPath, WinePrefix()));
    arguments.prepend(windowsPath);
    StartedProgram started{.file = identityOf(*st), .kind = windowsProgram(windowsPath, WineLoaderFiles(launcher))};
    return Launch{launcher, std::move(arguments), std::move(started)};
}

// What a Linux program file runs as, told by its file: Wine's launcher or loader, a #! script, or
// a program of its own.
ProgramKind linuxProgramKind(const QString& path, const FileIdentity& file, const QStringList& arguments)
{
    // Wine's launcher or loader named as the program ("wine C:\VB\VB.EXE"): its instances are
    // told by the Windows program after it, never by the loader, which every Wine process runs.
    if (std::vector<FileIdentity> loaders = WineLoaderFiles(path); isWineLoader(loaders, file)) {
        const bool windowsPathFollows = !arguments.isEmpty() && IsWindowsPath(arguments.front());
        return windowsProgram(windowsPathFollows ? arguments.front() : QString(), std::move(loaders));
    }
    // A script's processes execute the program its #! line runs, not the script.
    if (const std::optional<HashBangLine> line = ReadHashBangLine(path)) {
        ScriptProgram script{.path = QFile::encodeName(path).toStdString(),
                             .resolvedPath = QFile::encodeName(QFileInfo(path).canonicalFilePath()).toStdString(),
                             .leadingWords = HashBangWords(*line) + 1};
        if (const QString interpreter = ProgramRunningScript(*line); !interpreter.isEmpty())
            script.interpreter = IdentityOfFile(QFile::encodeName(interpreter).constData());
        return script;
    }
    return NativeProgram{};
}

Launch linuxLaunch(const QString& programPart, QStringList arguments)
{
    const QString path = resolveProgram(programPart);
    const std::optional<struct stat> st = statusOf(path);
    if (!st)
        fail(QStringLiteral("cannot start \"%1\": no such file").arg(path));
    if (S_ISDIR(st->st_mode))
        fail(QStringLiteral("cannot start \"%1\": it is a directory").arg(path));
    if (!S_ISREG(st->st_mode) || ::access(QFile::encodeName(path).constData(), X_OK) != 0)
        fail(QStringLiteral("cannot start \"%1\": not an executable file").arg(path));
    const FileIdentity file = identityOf(*st);
    StartedProgram started{.file = file, .kind = linuxProgramKind(path, file, arguments)};
    return Launch{path, std::move(arguments), std::move(started)};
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
    const QString programPart = arguments.takeFirst();
    Launch launch = IsWindowsPath(programPart) ? windowsLaunch(programPart, std::move(arguments))
                                               : linuxLaunch(programPart, std::move(arguments));

    // Show modes are not passed on: neither X11 nor Wayland has a portable way to ask another
    // program to show its first window minimized or to leave the activation elsewhere, so the
    // started program and the window manager decide. Both modes start the program alike; the
    // mode is kept with the started program.
    launch.started.showMode = showMode;

    // No shell sees the line: the program is executed directly with the split arguments.
    // startDetached forks twice and puts the program in its own session, so it outlives the tool
    // and is never our child (no zombie); with a pid pointer it also reports a failed exec.
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        fail(QStringLiteral("cannot start \"%1\": %2").arg(launch.program, process.errorString()));

    launch.started.pid = static_cast<pid_t>(pid);
    launch.started.startTime = startTimeOf(launch.started.pid);
    return startedPrograms().add(launch.started);
}

bool StartsWindowsProgram(const QString& programPart)
{
    const QStringList words = QProcess::splitCommand(programPart);
    if (words.isEmpty())
        return false;
    if (IsWindowsPath(words[0]))
        return true;
    if (words.size() < 2 || !IsWindowsPath(words[1]))
        return false;
    const QString path = FindProgram(words[0]);
    const std::optional<FileIdentity> file =
        path.isEmpty() ? std::nullopt : IdentityOfFile(QFile::encodeName(path).constData());
    return file && isWineLoader(WineLoaderFiles(path), *file);
}

QStringView FileNameWithinQuotes(QStringView fileName)
{
    QStringView name = fileName.trimmed();
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
        name = name.sliced(1, name.size() - 2);
    return name;
}

QString FileNameForProgram(const QString& programPart, const QString& fileName)
{
    // The name itself, without the blanks around it and one pair of double quotes, which all stay.
    const QStringView nameView = FileNameWithinQuotes(fileName);
    const qsizetype begin = nameView.data() - fileName.data();
    const qsizetype end = begin + nameView.size();
    const QString name = nameView.toString();
    if (!name.startsWith(u'/') || name.contains(u'"') || !StartsWindowsProgram(programPart))
        return fileName;
    const QString windowsName = WindowsPathOfLinuxFile(name);
    if (windowsName.isEmpty()) {
        // Windows reads a backslash as a separator, so no Windows path names such a file.
        sayOnce(name.contains(u'\\')
                    ? QStringLiteral("\"%1\" is handed over as it stands: a Windows path cannot hold the "
                                     "backslash in its name").arg(name)
                    : QStringLiteral("\"%1\" is handed over as it stands: no drive of the Wine prefix %2 "
                                     "leads to it").arg(name, WinePrefix()));
        return fileName;
    }
    return fileName.first(begin) + windowsName + fileName.sliced(end);
}

std::optional<StartedProgram> FindStartedProgram(int16_t instance)
{
    return startedPrograms().find(instance);
}

int16_t LastStartedInstance()
{
    return startedPrograms().last();
}
