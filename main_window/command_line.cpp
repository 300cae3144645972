#include "main_window/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {
// The status of a command line that cannot be carried out as given, told apart from a build that
// failed (1).
constexpr int kWrongCommandLine = 2;

const QString kDescription = QStringLiteral(
    "Opens and builds Visual Basic projects from a list of makefiles.\n"
    "\n"
    "With --compile or --list it shows no window and needs no display.\n"
    "--compile starts the Visual Basic that the settings choose with \" /M \" and the\n"
    "makefile, as the window's Compile does, waits until every instance of that\n"
    "Visual Basic has ended and prints one line saying whether the executable the\n"
    "makefile names was made. The project is never opened again afterwards.\n"
    "Exit status: 0 when the executable was made; 1 when it was not, when that\n"
    "cannot be told, when the makefile is not there or when nothing could start\n"
    "(the reason on standard error); 2 on a wrong command line. SIGINT or SIGTERM\n"
    "ends the wait and leaves the build running; the tool then ends as that signal\n"
    "ends a program (status 130 or 143 in a shell).");

[[noreturn]] void wrongCommandLine(const QString& reason)
{
    std::fprintf(stderr, "quillbar: %s\nTry \"quillbar --help\".\n", qUtf8Printable(reason));
    std::exit(kWrongCommandLine);
}
} // namespace

CommandLineRequest ReadCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    // Qt's own options are single-dash words; read as letters, -reverse would mean -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Our own options rather than addHelpOption(): that one also offers --help-all, which needs the
    // application object this function runs before.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption compile(QStringLiteral("compile"),
                                     QStringLiteral("Build MAKEFILE from the shell and say whether its executable "
                                                    "was made (a relative name is taken from the current folder)."),
                                     QStringLiteral("MAKEFILE"));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Print the project list as the window shows it, one a line."));
    parser.addOptions({help, version, compile, list});
    // The window leaves every argument it does not know to Qt (-platform...) or ignores it; only the
    // shell's commands hold their command line to what they take.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(help)) {
        // The usage line takes the program's name from the application object; this one needs no display.
        const QCoreApplication app(argc, argv);
        parser.showHelp();
    }
    CommandLineRequest request;
    if (!parser.isSet(compile) && !parser.isSet(list))
        return request;
    if (!parsed)
        wrongCommandLine(parser.errorText());
    if (parser.isSet(compile) && parser.isSet(list))
        wrongCommandLine(QStringLiteral("--compile and --list cannot be given together"));
    if (parser.values(compile).size() > 1)
        wrongCommandLine(QStringLiteral("--compile takes one makefile"));
    if (!parser.positionalArguments().isEmpty())
        wrongCommandLine(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front()));
    request.mode = parser.isSet(compile) ? CommandLineRequest::Mode::Compile : CommandLineRequest::Mode::List;
    request.makefile = parser.value(compile);
    return request;
}
