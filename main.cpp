#include "main_window/main_window.h"
#include "main_window/window_links.h"
#include "platform/load_picture.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillbar"));
    QApplication::setWindowIcon(QIcon(LoadPicture(QStringLiteral(":/pictures/app_icon.xpm"))));
    // The program ends when its main window is unloaded, not when Qt sees no visible window:
    // the main window is hidden while the configuration dialog is up.
    QApplication::setQuitOnLastWindowClosed(false);
    LinkSettingsToWindows();

    MainWindow& mainWindow = Form1();
    QObject::connect(&mainWindow, &QObject::destroyed, &app, &QCoreApplication::quit);
    mainWindow.show();
    return QApplication::exec();
}
