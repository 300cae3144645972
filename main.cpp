#include "main_window/command_line.h"
#include "main_window/main_window.h"
#include "main_window/shell_commands.h"
#include "main_window/window_links.h"
#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/load_picture.h"
#include "platform/window_system/control_style.h"
#include "platform/window_system/end_signals.h"
#include "platform/window_system/runtime_folder.h"
#include "platform/window_system/window_system_choice.h"
#include "platform/window_system/x11_connection.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("quillbar"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLBAR_VERSION));
    const CommandLineRequest request = ReadCommandLine(argc, argv);
    if (request.mode != CommandLineRequest::Mode::Window)
        return RunFromShell(argc, argv, request);

    const bool chosenForTheUser = ChooseWindowSystem(argc, argv);
    QuietMissingRuntimeFolderNote();
    RequireDisplay(argc, argv);
    QApplication app(argc, argv);
    DisplayReached();
    AskForX11Atoms();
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
