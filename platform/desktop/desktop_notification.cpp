#include "platform/desktop/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QTimer>
#include <QVariantMap>

namespace {

// A service that takes this long to answer is not going to show anything in time.
constexpr int kReplyTimeoutMs = 5000;

// The session bus's address as libdbus finds it, but never "autolaunch:": with no bus given, libdbus
// would start a bus daemon of its own through dbus-launch, which outlives the program and shows
// nothing anyway.
QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    return !runtime.isEmpty() && QFileInfo::exists(socket) ? QStringLiteral("unix:path=") + socket : QString();
}

QDBusMessage notifyMessage(const DesktopNotification& n)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(n.urgency))},
        {QStringLiteral("desktop-entry"), n.desktopEntry},
    };
    message << n.appName << 0u << n.icon << n.summary << n.body << QStringList() << hints << -1;
    return message;
}

} // namespace

void ShowDesktopNotification(const DesktopNotification& notification, std::function<void()> notShown)
{
    // A connection of its own each time, closed when the answer is in: the bus's address is read
    // anew, and nothing stays connected between builds.
    static int serial = 0;
    const QString name = QStringLiteral("quillbar-notification-%1").arg(++serial);
    const QString address = sessionBusAddress();
    QDBusConnection bus = address.isEmpty() ? QDBusConnection(name) : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        // Later, as with a service that refuses it: the caller's flow is the same either way.
        QTimer::singleShot(0, QCoreApplication::instance(), [notShown = std::move(notShown)] { notShown(); });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notifyMessage(notification), kReplyTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [name, notShown = std::move(notShown)](QDBusPendingCallWatcher* call) {
                         if (call->isError())
                             notShown();
                         call->deleteLater();
                         QDBusConnection::disconnectFromBus(name);
                     });
}
