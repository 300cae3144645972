#pragma once
// Stands in for the desktop's one window system: Wayland lets no program place its windows or keep
// one above the others, so where an X display is offered too (XWayland) the program runs on X11.

#include <QString>
#include <QStringList>

/// The Qt platform to choose for the user: "xcb" when the user chose none (an empty
/// QT_QPA_PLATFORM, no -platform argument) and an X display is named; otherwise empty (Qt's own choice).
QString PlatformToChoose(const QString& chosenPlatform, const QString& display, const QStringList& arguments);

/// Before the application object exists: makes Qt start on X11 where PlatformToChoose says so.
/// Returns whether it did, so that ForgetPlatformChoice() can take the choice back.
bool ChooseWindowSystem(int argc, char* argv[]);
/// After the application object exists: programs this one starts make their own choice again.
void ForgetPlatformChoice();

/// Why the program cannot start on the platform Qt would load, in one line; empty when nothing is
/// missing. X11 (Qt's default, or chosen as "xcb") needs DISPLAY, or WAYLAND_DISPLAY when nothing
/// is chosen; other platforms (offscreen, an explicit wayland) are left to Qt.
QString MissingDisplay(const QString& chosenPlatform, const QString& display, const QString& waylandDisplay,
                       const QStringList& arguments);
/// Where Wayland's client library looks for the compositor's socket: WAYLAND_DISPLAY, or
/// "wayland-0" when it is unset, inside XDG_RUNTIME_DIR unless it is an absolute path; empty when
/// that folder is needed and not set.
QString WaylandSocketPath(const QString& waylandDisplay, const QString& runtimeDir);
/// Why Wayland cannot start, in one line, when no compositor answers at that socket; chosen tells a
/// Wayland chosen by QT_QPA_PLATFORM from the one Qt falls to without DISPLAY.
QString UnreachableCompositor(const QString& waylandDisplay, const QString& socketPath, bool chosen);

/// Before the application object is made: where no display is named, or no compositor answers for
/// a Wayland that is all Qt can try, says so on standard error and ends the program with status 1.
/// Where Qt then fails to open the X display, says why in one line and ends with status 1 likewise
/// (Qt would abort with a core dump); Qt's messages meanwhile are held.
void RequireDisplay(int argc, char* argv[]);
/// Right after the application object is made: the window system has started, and Qt's messages
/// held meanwhile go on.
void DisplayReached();
