#include "main_window/shell_commands.h"

#include "main_window/project_commands.h"
#include "platform/programs/program_start.h"
#include "platform/programs/usage_end_watch.h"
#include "platform/window_system/end_signals.h"
#include "project_makefile/build_outcome.h"
#include "project_makefile/makefile_name.h"
#include "settings/app_state.h"
#include "settings/settings_file.h"
#include "settings/settings_links.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {
constexpr int kMade = 0;
constexpr int kNotMade = 1;

void say(const QString& line)
{
    std::fprintf(stderr, "quillbar: %s\n", qUtf8Printable(line));
}

// The makefile as the list's field would hold it. A shell names a file from its current folder and
// as one word: a relative Linux name (no drive, no backslash) is made full, so that it can be checked
// and its executable found wherever Visual Basic starts, and a name with a blank is put in double
// quotes, so that it reaches Visual Basic as one argument.
QString projectText(const QString& makefile)
{
    QString name = makefile;
    const bool windowsName = name.contains(u'\\') || name.contains(u':');
    if (!name.isEmpty() && !windowsName && !name.startsWith(u'"') && !QFileInfo(name).isAbsolute())
        name = QFileInfo(name).absoluteFilePath();
    const bool quoted = name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"');
    if (!quoted && (name.contains(u' ') || name.contains(u'\t')))
        name = u'"' + name + u'"';
    return name;
}
} // namespace

int CompileFromShell(const QString& makefile)
{
    LoadSettings();
    const QString project = projectText(makefile);
    if (const std::optional<StartRefusal> refusal = RefusalToStart(project, true)) {
        say(refusal->text);
        return kNotMade;
    }
    // Before the start: a signal during it is then taken up by the wait, not left to kill the tool.
    bool ended = false;
    EndOnTerminationSignals([] { QCoreApplication::exit(); });
    const BuildOutcomeWatch outcome(project);
    try {
        StartBuild(project);
    } catch (const ShellError&) {
        return kNotMade; // Shell has said why
    }
    UsageEndWatch watch(*FindStartedProgram(State().BuildInstance), [&ended] {
        ended = true;
        QCoreApplication::exit();
    });
    watch.start();
    if (!ended)
        QCoreApplication::exec();
    if (!ended) {
        say(QStringLiteral("stopped waiting: the build of %1 was left running").arg(MakefileName(project)));
        return kNotMade;
    }
    const BuildOutcome result = outcome.outcome();
    QTextStream(stdout) << outcome.sentence(result) << '\n';
    return result == BuildOutcome::Made ? kMade : kNotMade;
}

int ListFromShell()
{
    LoadSettings();
    const ProjectListControl& list = Links().projectList();
    QTextStream out(stdout);
    for (int i = 0; i < list.count(); ++i)
        out << list.entry(i) << '\n';
    return 0;
}

int RunFromShell(int argc, char* argv[], const CommandLineRequest& request)
{
    const QCoreApplication app(argc, argv);
    const int status = request.mode == CommandLineRequest::Mode::Compile ? CompileFromShell(request.makefile)
                                                                          : ListFromShell();
    EndByEndingSignal();
    return status;
}
