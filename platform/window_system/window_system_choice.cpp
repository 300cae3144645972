#include "platform/window_system/window_system_choice.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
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

// Wayland alone: a list ("wayland;xcb") lets Qt try the next platform when one cannot start.
bool isWaylandAlone(const QString& platform)
{
    return !platform.contains(u';') && platform.section(u':', 0, 0).startsWith(QStringLiteral("wayland"));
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

QString UnreachableCompositor(const QString& waylandDisplay, const QString& socketPath, bool chosen)
{
    if (socketPath.isEmpty())
        return QStringLiteral("needs a Wayland compositor (%1), and XDG_RUNTIME_DIR, where its socket is, is not set")
            .arg(chosen ? QStringLiteral("QT_QPA_PLATFORM=wayland") : QStringLiteral("DISPLAY is not set"));
    if (waylandDisplay.isEmpty())
        return QStringLiteral("needs a Wayland compositor (QT_QPA_PLATFORM=wayland), and WAYLAND_DISPLAY is not "
                              "set and none answers at \"%1\"")
            .arg(socketPath);
    return QStringLiteral("cannot reach the Wayland compositor at \"%1\" that WAYLAND_DISPLAY names").arg(socketPath);
}

namespace {
// The X display Qt was left to open, kept to say why it failed; g_x11 is false when Qt opens
// another platform or a display of its own arguments.
QString g_x11Display;
bool g_x11 = false;

QString whyTheWindowSystemFailed()
{
    if (g_x11 && !canOpenX11Display(g_x11Display))
        return QStringLiteral("cannot open the X11 display \"%1\" that DISPLAY names").arg(g_x11Display);
    return {};
}

/// One of Qt's messages, held with copies of its context's texts.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler g_next = nullptr;
std::atomic<bool> g_started = false;
QMutex g_heldLock;
QList<HeldMessage> g_held;

void passOn(const HeldMessage& message)
{
    const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                     message.category.constData());
    g_next(message.type, context, message.text);
}

void passOnHeld()
{
    const QMutexLocker lock(&g_heldLock);
    for (const HeldMessage& message : std::as_const(g_held))
        passOn(message);
    g_held.clear();
}

// While the window system starts, Qt's messages are held: if it fails, the one line that says why
// stands in for Qt's account of every plugin it tried, and for its abort.
void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_started) {
        g_next(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        const QString why = whyTheWindowSystemFailed();
        if (!why.isEmpty()) {
            std::fprintf(stderr, "quillbar: %s\n", why.toLocal8Bit().constData());
            std::fflush(stderr);
            std::_Exit(1);
        }
        passOnHeld();
        g_next(type, context, text);
        return;
    }
    const QMutexLocker lock(&g_heldLock);
    g_held.append({type, QByteArray(context.file), context.line, QByteArray(context.function),
                   QByteArray(context.category), text});
}
} // namespace

void RequireDisplay(int argc, char* argv[])
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QStringList arguments = argumentsOf(argc, argv);
    QString missing = MissingDisplay(qEnvironmentVariable(kPlatformVariable), display,
                                     qEnvironmentVariable("WAYLAND_DISPLAY"), arguments);
    // Wayland, chosen alone or the one Qt can try with no DISPLAY, is tried as Wayland's client
    // library would, unless it was handed a connection already (WAYLAND_SOCKET): its library
    // would add lines of its own to the one that says why.
    QString platform = optionValue(arguments, QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable(kPlatformVariable);
    const bool onlyWayland = isWaylandAlone(platform) ||
                             (platform.isEmpty() && display.isEmpty() && !hasOption(arguments, QStringLiteral("display")));
    if (missing.isEmpty() && onlyWayland && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        const QString waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
        const QString socket = WaylandSocketPath(waylandDisplay, qEnvironmentVariable("XDG_RUNTIME_DIR"));
        if (!canReachCompositor(socket))
            missing = UnreachableCompositor(waylandDisplay, socket, isWaylandAlone(platform));
    }
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "quillbar: %s\n", missing.toLocal8Bit().constData());
        std::exit(1);
    }
    // The X display is tried only once Qt has failed to open it: a connection of our own before
    // Qt's would cost every start a round trip. X11 is what Qt loads when DISPLAY is set and
    // nothing else is chosen (ChooseWindowSystem has run), and what an "xcb" choice asks for.
    g_x11Display = display;
    g_x11 = qEnvironmentVariable(kPlatformVariable).section(u':', 0, 0) == QStringLiteral("xcb") &&
            optionValue(arguments, QStringLiteral("platform")).isEmpty() &&
            !hasOption(arguments, QStringLiteral("display"));
    g_next = qInstallMessageHandler(holdWhileStarting);
}

void DisplayReached()
{
    g_started = true;
    passOnHeld();
}
