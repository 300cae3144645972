#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

/// Gives a test its own copy of fake_vb (FAKE_VB_PATH) in a temporary folder and a log that
/// QUILLBAR_FAKE_VB_LOG points at. Being a separate file, the copy is a program of its own, so
/// usage counts are not disturbed by other tests running fake_vb at the same time. The folder is
/// made next to fake_vb rather than in /tmp, which may be mounted without exec rights. The stand-in
/// Wine (installWine) logs to the same file, its Windows program first.
class FakeVbFixture {
public:
    FakeVbFixture()
        : m_root(QFileInfo(QStringLiteral(FAKE_VB_PATH)).path() + QStringLiteral("/run-XXXXXX"))
        , m_log(m_root.filePath(QStringLiteral("fake_vb.log")))
    {
        m_program = copyTo(QStringLiteral("fake_vb"));
        qputenv("QUILLBAR_FAKE_VB_LOG", QFile::encodeName(m_log));
    }
    ~FakeVbFixture() { qunsetenv("QUILLBAR_FAKE_VB_LOG"); }
    FakeVbFixture(const FakeVbFixture&) = delete;
    FakeVbFixture& operator=(const FakeVbFixture&) = delete;

    /// The absolute path of this test's copy of fake_vb.
    QString program() const { return m_program; }
    /// The temporary folder holding the copy and the log.
    QString dir() const { return m_root.path(); }
    /// A separate copy of fake_vb (a different program file) at a path relative to dir().
    QString copyTo(const QString& relativePath) const
    {
        const QString target = m_root.filePath(relativePath);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(QStringLiteral(FAKE_VB_PATH), target);
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
        return target;
    }
    /// Puts the stand-in Wine launcher (FAKE_WINE_PATH) at <relativeDir>/wine and its loader, a copy
    /// of fake_vb, at <relativeDir>/wine64; returns the folder, to be put first in PATH.
    QString installWine(const QString& relativeDir) const
    {
        const QString loader = copyTo(relativeDir + QStringLiteral("/wine64"));
        const QString launcher = QFileInfo(loader).path() + QStringLiteral("/wine");
        QFile::copy(QStringLiteral(FAKE_WINE_PATH), launcher);
        QFile::setPermissions(launcher, QFile::permissions(launcher) | QFile::ExeOwner);
        return QFileInfo(loader).path();
    }
    /// The arguments of every logged invocation, oldest first.
    QList<QStringList> invocations() const
    {
        QFile file(m_log);
        QList<QStringList> result;
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList arguments;
            for (const auto value : QJsonDocument::fromJson(line).array())
                arguments.append(value.toString());
            result.append(arguments);
        }
        return result;
    }
    /// Forgets every logged invocation.
    void clearLog() const { QFile::remove(m_log); }

private:
    QTemporaryDir m_root;
    QString m_log;
    QString m_program;
};
