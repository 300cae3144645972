#include "platform/window_system/window_system_choice.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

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
    if (missing.isEmpty())
        return;
    std::fprintf(stderr, "quillbar: %s\n", missing.toLocal8Bit().constData());
    std::exit(1);
}
