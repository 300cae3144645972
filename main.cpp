#include "main_window/main_window.h"
#include "main_window/window_links.h"
#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/load_picture.h"
#include "platform/window_system/control_style.h"
#include "platform/window_system/end_signals.h"
#include "platform/window_system/runtime_folder.h"
#include "platform/window_system/window_system_choice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

namespace {

// Looked at before the application object exists, so that --help and --version need no display.
// Every other argument is left alone: Qt takes its own (-platform...), the tool ignores the rest.
void HandleInfoOptions(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Opens and builds Visual Basic projects from a list of makefiles."));
    // Qt's own options are single-dash words; read as letters, -reverse would mean -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Our own options rather than addHelpOption(): that one also offers --help-all, which needs the
    // application object this function runs before.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.parse(arguments);
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(help)) {
        // The usage line takes the program's name from the application object; this one needs no display.
        const QCoreApplication app(argc, argv);
        parser.showHelp();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("quillbar"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLBAR_VERSION));
    HandleInfoOptions(argc, argv);

    const bool chosenForTheUser = ChooseWindowSystem(argc, argv);
    RequireDisplay(argc, argv);
    QuietMissingRuntimeFolderNote();
    QApplication app(argc, argv);
    if (chosenForTheUser)
        ForgetPlatformChoice();
    UseControlStyle();
    // Wayland compositors match the window to quillbar.desktop, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillbar"));
    QApplication::setWindowIcon(ApplicationIcon());
    // The program ends when its main window is unloaded, not when Qt sees no visible window:
    // the main window is hidden while the configuration dialog is up.
    QApplication::setQuitOnLastWindowClosed(false);
    LinkSettingsToWindows();

    EndOnTerminationSignals([] { if (MainWindow* form = Form1.ifLoaded()) form->Command3D2->click(); });
    MainWindow& mainWindow = Form1();
    QObject::connect(&mainWindow, &QObject::destroyed, &app, &QCoreApplication::quit);
    mainWindow.show();
    return QApplication::exec();
}
