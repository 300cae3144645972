#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

/// Gives a test its own empty settings folder: XDG_CONFIG_HOME points into a temporary directory,
/// so bare profile names ("QBAR.INI", "VB.INI") land in <tmp>/quillbar and nothing touches ~/.config.
/// WINEPREFIX names a prefix that is not there, so no test reads the user's own Wine prefix, and
/// DBUS_SESSION_BUS_ADDRESS a bus that is not there, so no build's outcome reaches the user's desktop.
class ProfileSandbox {
public:
    ProfileSandbox()
    {
        qputenv("XDG_CONFIG_HOME", m_root.path().toUtf8());
        qputenv("WINEPREFIX", QFile::encodeName(m_root.path() + QStringLiteral("/no-wine-prefix")));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_root.path() + QStringLiteral("/no-bus")));
        QDir(m_root.path()).mkpath(QStringLiteral("quillbar"));
    }
    ~ProfileSandbox()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("WINEPREFIX");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    /// The folder in which bare profile names are looked up.
    QString profileDir() const { return m_root.path() + QStringLiteral("/quillbar"); }
    /// The full path of a bare profile name.
    QString path(const QString& fileName) const { return profileDir() + u'/' + fileName; }
    /// Writes raw bytes as a profile file.
    void write(const QString& fileName, const QByteArray& bytes) const
    {
        QFile f(path(fileName));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    /// Reads a profile file's raw bytes (empty when missing).
    QByteArray read(const QString& fileName) const
    {
        QFile f(path(fileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    /// Removes every file of the folder, for a fresh start within one test.
    void clear() const
    {
        QDir dir(profileDir());
        // System: a link whose file has gone is no file to QDir.
        for (const QString& name : dir.entryList(QDir::Files | QDir::System))
            dir.remove(name);
    }

private:
    QTemporaryDir m_root;
};
