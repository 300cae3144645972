#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <csignal>

/// A private session bus (dbus-daemon of its own with PRIVATE_SESSION_BUS_CONF) that
/// DBUS_SESSION_BUS_ADDRESS names while the fixture lives, optionally with the stand-in notification
/// service (NOTIFICATION_SERVICE_PATH) on it, which logs each Notify call.
class SessionBusFixture final {
public:
    enum class Service { None, Answering, Refusing };

    explicit SessionBusFixture(Service service)
        : m_oldAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--config-file=" PRIVATE_SESSION_BUS_CONF)});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        m_address = m_daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        if (service == Service::None) {
            m_ready = true;
            return;
        }
        QStringList arguments{log()};
        if (service == Service::Refusing)
            arguments << QStringLiteral("refuse");
        m_service.start(QStringLiteral(NOTIFICATION_SERVICE_PATH), arguments);
        m_ready = m_service.waitForStarted() && m_service.waitForReadyRead(10000)
            && m_service.readLine().trimmed() == "ready";
    }
    ~SessionBusFixture()
    {
        if (m_service.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_service.processId()), SIGCONT);
            m_service.kill();
            m_service.waitForFinished();
        }
        m_daemon.kill();
        m_daemon.waitForFinished();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress);
    }
    SessionBusFixture(const SessionBusFixture&) = delete;
    SessionBusFixture& operator=(const SessionBusFixture&) = delete;

    /// Whether the bus, and the service asked for, are up.
    bool ready() const { return m_ready; }
    /// The service's process, to stop and go on with it.
    qint64 servicePid() const { return m_service.processId(); }
    /// Where the service logs the Notify calls.
    QString log() const { return m_dir.filePath(QStringLiteral("notify.log")); }
    /// The Notify calls so far, oldest first.
    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> found;
        QFile file(log());
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    found << QJsonDocument::fromJson(line).object();
            }
        }
        return found;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldAddress;
    QByteArray m_address;
    QProcess m_daemon;
    QProcess m_service;
    bool m_ready = false;
};
