#include "platform/module_usage.h"
#include "platform/program_start.h"

#include "fake_vb/fake_vb_fixture.h"
#include "support/process_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

extern char** environ;

class TestModuleUsage final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void countsEveryInstanceOfABinary();
    void countsEveryInstanceOfAScript();
    void zombieIsNotCounted();
    void countsWhatTheStartHandedOverTo();
    void unknownHandleCountsZero_data();
    void unknownHandleCountsZero();

private:
    QString writeWaitingScript(const QString& relativePath);

    FakeVbFixture m_fakeVb;
};

// Keeps an instance alive until the test ends it, so that no count depends on timing.
void TestModuleUsage::init()
{
    qputenv("QUILLBAR_FAKE_VB_MS", "60000");
}

void TestModuleUsage::cleanupTestCase()
{
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestModuleUsage::countsEveryInstanceOfABinary()
{
    const QString program = m_fakeVb.program();
    const int16_t first = Shell(program + QStringLiteral(" /M A.MAK"), SW_MINIMIZE);
    QCOMPARE(GetModuleUsage(first), int16_t(1));

    const int16_t second = Shell(program + QStringLiteral(" /M B.MAK"), SW_MINIMIZE);
    QVERIFY(second != first);
    QCOMPARE(GetModuleUsage(first), int16_t(2));
    QCOMPARE(GetModuleUsage(second), int16_t(2));

    QProcess byOtherMeans;
    byOtherMeans.start(program, {QStringLiteral("/M"), QStringLiteral("C.MAK")});
    QVERIFY(byOtherMeans.waitForStarted());
    // A program of the same name and contents in another file is another program.
    QProcess otherCopy;
    otherCopy.start(m_fakeVb.copyTo(QStringLiteral("other/fake_vb")), {QStringLiteral("/M")});
    QVERIFY(otherCopy.waitForStarted());
    QCOMPARE(GetModuleUsage(first), int16_t(3));

    byOtherMeans.kill();
    QVERIFY(byOtherMeans.waitForFinished());
    QCOMPARE(GetModuleUsage(first), int16_t(2));

    const pid_t firstPid = FindStartedProgram(first)->pid;
    QCOMPARE(::kill(firstPid, SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(first), int16_t(1), 10000);
    QCOMPARE(GetModuleUsage(second), int16_t(1));

    QCOMPARE(::kill(FindStartedProgram(second)->pid, SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(second), int16_t(0), 10000);
    QCOMPARE(GetModuleUsage(first), int16_t(0));

    otherCopy.kill();
    QVERIFY(otherCopy.waitForFinished());
}

QString TestModuleUsage::writeWaitingScript(const QString& relativePath)
{
    const QString path = m_fakeVb.dir() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write("#!/bin/sh\nwhile [ ! -e '" + QFile::encodeName(path)
                   + ".stop' ]; do sleep 0.05; done\nexit 0\n");
        file.close();
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestModuleUsage::countsEveryInstanceOfAScript()
{
    const QString script = writeWaitingScript(QStringLiteral("build/vb.sh"));
    const QString sameName = writeWaitingScript(QStringLiteral("elsewhere/vb.sh"));

    // The shell's children share its command line between fork and exec, so a count may be one
    // higher for a moment: the counts are waited for rather than read once.
    const int16_t handle = Shell(script, SW_MINIMIZE);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(1), 10000);

    // Named relative to their own working directories: only the first one is the script.
    QProcess relative;
    relative.setWorkingDirectory(QFileInfo(script).path());
    relative.start(QStringLiteral("/bin/sh"), {QStringLiteral("vb.sh")});
    QVERIFY(relative.waitForStarted());
    QProcess other;
    other.setWorkingDirectory(QFileInfo(sameName).path());
    other.start(QStringLiteral("/bin/sh"), {QStringLiteral("vb.sh")});
    QVERIFY(other.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(2), 10000);

    QFile(script + QStringLiteral(".stop")).open(QIODevice::WriteOnly);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);
    // The waits above ran the event loop, which may have seen relative end already; then
    // waitForFinished would report false, so its state is watched instead.
    QTRY_COMPARE_WITH_TIMEOUT(relative.state(), QProcess::NotRunning, 10000);
    QFile(sameName + QStringLiteral(".stop")).open(QIODevice::WriteOnly);
    QTRY_COMPARE_WITH_TIMEOUT(other.state(), QProcess::NotRunning, 10000);
}

void TestModuleUsage::zombieIsNotCounted()
{
    // Spawned here and not reaped until the end: it stays a zombie of the test.
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
    const QByteArray program = QFile::encodeName(m_fakeVb.program());
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("/M"), nullptr};
    pid_t zombie = 0;
    QCOMPARE(posix_spawn(&zombie, program.constData(), nullptr, nullptr, argv, environ), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ProcessState(zombie), 'Z', 10000);

    qputenv("QUILLBAR_FAKE_VB_MS", "60000");
    const int16_t handle = Shell(m_fakeVb.program() + QStringLiteral(" /M X.MAK"), SW_MINIMIZE);
    QCOMPARE(GetModuleUsage(handle), int16_t(1));
    QCOMPARE(::kill(FindStartedProgram(handle)->pid, SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);

    QCOMPARE(ProcessState(zombie), 'Z');
    QCOMPARE(::waitpid(zombie, nullptr, 0), zombie);
}

void TestModuleUsage::countsWhatTheStartHandedOverTo()
{
    // A launcher such as wine, or a wrapper script, hands over to the real program with exec:
    // the same process then runs another program file.
    const QString program = m_fakeVb.copyTo(QStringLiteral("vb/VB.EXE"));
    const QString launcher = m_fakeVb.dir() + QStringLiteral("/launcher");
    QFile file(launcher);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexec '" + QFile::encodeName(program) + "' /M \"$@\"\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));

    qputenv("QUILLBAR_FAKE_VB_MS", "3000");
    const qsizetype logged = m_fakeVb.invocations().size();
    const int16_t handle = Shell(launcher + QStringLiteral(" A.MAK"), SW_MINIMIZE);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(1), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);
    QCOMPARE(m_fakeVb.invocations().size(), logged + 1);
}

void TestModuleUsage::unknownHandleCountsZero_data()
{
    QTest::addColumn<int>("handle");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("lowest") << int(std::numeric_limits<int16_t>::min());
    QTest::newRow("never handed out") << int(std::numeric_limits<int16_t>::max());
}

void TestModuleUsage::unknownHandleCountsZero()
{
    QFETCH(int, handle);
    QCOMPARE(GetModuleUsage(static_cast<int16_t>(handle)), int16_t(0));
}

QTEST_GUILESS_MAIN(TestModuleUsage)
#include "test_module_usage.moc"
