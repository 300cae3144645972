#include "platform/window_system/window_system_choice.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const char* const kPlatformVariable = "QT_QPA_PLATFORM";

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The value of Qt's option (one dash or two), or empty.
QString optionValue(const QStringList& arguments, const QString& name)
{
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u'-' + name || arguments[i] == QStringLiteral("--") + name)
            return arguments[i + 1];
    }
    return {};
}

bool hasOption(const QStringList& arguments, const QString& name)
{
    return arguments.contains(u'-' + name) || arguments.contains(QStringLiteral("--") + name);
}

bool canOpenX11Display(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool open = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return open;
}

// Whether a compositor accepts a connection at the socket (it sees a client come and go at once).
bool canReachCompositor(const QString& socketPath)
{
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return reached;
}

bool isWayland(const QString& platform)
{
    return platform.section(u':', 0, 0).startsWith(QStringLiteral("wayland"));
}
} // namespace

QString PlatformToChoose(const QString& chosenPlatform, const QString& display, const QStringList& arguments)
{
    if (!chosenPlatform.isEmpty() || display.isEmpty())
        return {};
    // Qt reads its options with one dash or two.
    if (hasOption(arguments, QStringLiteral("platform")))
        return {};
    return QStringLiteral("xcb");
}

bool ChooseWindowSystem(int argc, char* argv[])
{
    const QString platform = PlatformToChoose(qEnvironmentVariable(kPlatformVariable),
                                              qEnvironmentVariable("DISPLAY"), argumentsOf(argc, argv));
    if (platform.isEmpty())
        return false;
    qputenv(kPlatformVariable, platform.toLocal8Bit());
    return true;
}

void ForgetPlatformChoice()
{
    qunsetenv(kPlatformVariable);
}

QString MissingDisplay(const QString& chosenPlatform, const QString& display, const QString& waylandDisplay,
                       const QStringList& arguments)
{
    QString platform = optionValue(arguments, QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = chosenPlatform;
    // "xcb:option=value" chooses X11 too; an X display given as an argument is Qt's to open.
    platform = platform.section(u':', 0, 0);
    if ((!platform.isEmpty() && platform != QStringLiteral("xcb")) || hasOption(arguments, QStringLiteral("display")))
        return {};
    if (!display.isEmpty() || (platform.isEmpty() && !waylandDisplay.isEmpty()))
        return {};
    if (platform.isEmpty())
        return QStringLiteral("needs an X11 or Wayland display, and neither DISPLAY nor WAYLAND_DISPLAY is set");
    return QStringLiteral("needs an X11 display (QT_QPA_PLATFORM=xcb), and DISPLAY is not set");
}

QString WaylandSocketPath(const QString& waylandDisplay, const QString& runtimeDir)
{
    const QString name = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay;
    if (name.startsWith(u'/'))
        return name;
    if (runtimeDir.isEmpty())
        return {};
    return runtimeDir + u'/' + name;
}

QString UnreachableCompositor(const QString& waylandDisplay, const QString& socketPath)
{
    if (socketPath.isEmpty())
        return QStringLiteral("needs a Wayland compositor (QT_QPA_PLATFORM=wayland), and XDG_RUNTIME_DIR, "
                              "where its socket is, is not set");
    if (waylandDisplay.isEmpty())
        return QStringLiteral("needs a Wayland compositor (QT_QPA_PLATFORM=wayland), and WAYLAND_DISPLAY is not "
                              "set and none answers at \"%1\"")
            .arg(socketPath);
    return QStringLiteral("cannot reach the Wayland compositor at \"%1\" that WAYLAND_DISPLAY names").arg(socketPath);
}

void RequireDisplay(int argc, char* argv[])
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QStringList arguments = argumentsOf(argc, argv);
    QString missing = MissingDisplay(qEnvironmentVariable(kPlatformVariable), display,
                                     qEnvironmentVariable("WAYLAND_DISPLAY"), arguments);
    // Only an X display is opened here to try it: X11 is what Qt loads when DISPLAY is set and
    // nothing else is chosen (ChooseWindowSystem has run), and what an "xcb" choice asks for.
    const bool x11 = qEnvironmentVariable(kPlatformVariable).section(u':', 0, 0) == QStringLiteral("xcb") &&
                     optionValue(arguments, QStringLiteral("platform")).isEmpty() &&
                     !hasOption(arguments, QStringLiteral("display"));
    if (missing.isEmpty() && x11 && !canOpenX11Display(display))
        missing = QStringLiteral("cannot open the X11 display \"%1\" that DISPLAY names").arg(display);
    // A chosen Wayland: tried as Wayland's client library would, unless it was handed a
    // connection already (WAYLAND_SOCKET).
    QString platform = optionValue(arguments, QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable(kPlatformVariable);
    if (missing.isEmpty() && isWayland(platform) && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        const QString waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
        const QString socket = WaylandSocketPath(waylandDisplay, qEnvironmentVariable("XDG_RUNTIME_DIR"));
        if (!canReachCompositor(socket))
            missing = UnreachableCompositor(waylandDisplay, socket);
    }
    if (missing.isEmpty())
        return;
    std::fprintf(stderr, "quillbar: %s\n", missing.toLocal8Bit().constData());
    std::exit(1);
}
