#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

/// A stand-in Wine prefix in a folder that the caller owns: dosdevices/c: links to drive_c, as in a
/// prefix Wine makes. WINEPREFIX names it while the fixture lives and is put back afterwards.
class WinePrefixFixture {
public:
    explicit WinePrefixFixture(const QString& folder)
        : m_prefix(folder)
        , m_oldPrefix(qgetenv("WINEPREFIX"))
        , m_hadPrefix(qEnvironmentVariableIsSet("WINEPREFIX"))
    {
        QDir().mkpath(m_prefix + QStringLiteral("/dosdevices"));
        QDir().mkpath(driveC());
        QFile::link(QStringLiteral("../drive_c"), m_prefix + QStringLiteral("/dosdevices/c:"));
        qputenv("WINEPREFIX", QFile::encodeName(m_prefix));
    }
    ~WinePrefixFixture()
    {
        if (m_hadPrefix)
            qputenv("WINEPREFIX", m_oldPrefix);
        else
            qunsetenv("WINEPREFIX");
    }
    WinePrefixFixture(const WinePrefixFixture&) = delete;
    WinePrefixFixture& operator=(const WinePrefixFixture&) = delete;

    /// The prefix folder.
    QString prefix() const { return m_prefix; }
    /// The folder that drive C: stands for.
    QString driveC() const { return m_prefix + QStringLiteral("/drive_c"); }
    /// Writes a file at a path relative to drive_c, making its folders; returns its Linux path.
    QString write(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString path = driveC() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return path;
    }

private:
    QString m_prefix;
    QByteArray m_oldPrefix;
    bool m_hadPrefix;
};
