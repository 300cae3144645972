// notification_service: a stand-in for the desktop's notification service, for the tests of a
// build's outcome. It takes the name org.freedesktop.Notifications on the session bus that
// DBUS_SESSION_BUS_ADDRESS names and serves its Notify call.
//
// Interface (tests rely on it; keep it stable):
//   - notification_service LOG [refuse]
//   - Once it owns the name it prints "ready" and a line end on standard output.
//   - Each Notify call appends one line to LOG, a JSON object: "app_name", "replaces_id",
//     "app_icon", "summary", "body", "actions", "hints" (each hint's value as a number or text),
//     "hint_types" (each hint's Qt type name: "uchar" for a D-Bus byte) and "expire_timeout". It answers with the ids 1, 2, 3...; with "refuse", with an error instead.
//   - It ends on SIGTERM.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QVariantMap>

#include <cstdio>

class NotificationService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    NotificationService(QString log, bool refuse) : m_log(std::move(log)), m_refuse(refuse) {}

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        QJsonObject hintObject;
        QJsonObject hintTypes;
        for (auto hint = hints.begin(); hint != hints.end(); ++hint) {
            const QVariant& value = hint.value();
            // A byte arrives as a character; the tests want its number.
            hintObject.insert(hint.key(), value.typeId() == QMetaType::UChar ? QJsonValue(int(value.value<uchar>()))
                                                                             : QJsonValue::fromVariant(value));
            hintTypes.insert(hint.key(), QString::fromLatin1(value.typeName()));
        }
        const QJsonObject call{
            {"app_name", appName},    {"replaces_id", qint64(replacesId)},
            {"app_icon", appIcon},    {"summary", summary},
            {"body", body},           {"actions", QJsonArray::fromStringList(actions)},
            {"hints", hintObject},    {"hint_types", hintTypes},
            {"expire_timeout", expireTimeout},
        };
        QFile file(m_log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
        if (m_refuse) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused, as the test asked"));
            return 0;
        }
        return ++m_lastId;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Quillbar tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification_service");
    }

private:
    QString m_log;
    bool m_refuse;
    uint m_lastId = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fputs("usage: notification_service LOG [refuse]\n", stderr);
        return 2;
    }
    NotificationService service(arguments[1], arguments.size() > 2 && arguments[2] == u"refuse");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification_service: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "notification_service.moc"
