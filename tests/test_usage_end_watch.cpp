#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"
#include "platform/programs/usage_end_watch.h"

#include "fake_vb/fake_vb_fixture.h"
#include "support/process_state.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

// The watch that ends a build from the command line: it must not end while any instance the usage
// count counts still runs, whichever process that is, and must end once none does.
class TestUsageEndWatch final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void endsWhenTheStartedProgramHasEnded();
    void endsAtOnceWhenNothingRuns();
    void waitsForEveryInstance_data();
    void waitsForEveryInstance();

private:
    FakeVbFixture m_fakeVb;
};

void TestUsageEndWatch::init()
{
    qputenv("QUILLBAR_FAKE_VB_MS", "300");
}

void TestUsageEndWatch::cleanupTestCase()
{
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestUsageEndWatch::endsWhenTheStartedProgramHasEnded()
{
    const int16_t handle = Shell(m_fakeVb.program() + QStringLiteral(" /M A.MAK"), SW_MINIMIZE);
    const pid_t pid = FindStartedProgram(handle)->pid;
    bool ended = false;
    bool startedRanOn = false;
    UsageEndWatch watch(*FindStartedProgram(handle), [&] {
        ended = true;
        startedRanOn = !ProcessHasEnded(pid);
    });
    watch.start();
    QVERIFY(!ended);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QVERIFY(!startedRanOn);
    QCOMPARE(GetModuleUsage(handle), int16_t(0));
}

void TestUsageEndWatch::endsAtOnceWhenNothingRuns()
{
    const int16_t handle = Shell(m_fakeVb.program() + QStringLiteral(" /M A.MAK"), SW_MINIMIZE);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);
    int ended = 0;
    UsageEndWatch watch(*FindStartedProgram(handle), [&] { ++ended; });
    watch.start();
    QCOMPARE(ended, 1);
    QTest::qWait(100);
    QCOMPARE(ended, 1);
}

void TestUsageEndWatch::waitsForEveryInstance_data()
{
    QTest::addColumn<bool>("otherFirst");
    // Found by the first count, and watched from the start.
    QTest::newRow("running before the build") << true;
    // Found only by the count after the started process has ended.
    QTest::newRow("started during the build") << false;
}

void TestUsageEndWatch::waitsForEveryInstance()
{
    QFETCH(bool, otherFirst);
    // Another instance of the same program, which runs on after the build until the test ends it.
    QProcess other;
    other.setProcessEnvironment([] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLBAR_FAKE_VB_MS"), QStringLiteral("60000"));
        return environment;
    }());
    const auto startOther = [&] {
        other.start(m_fakeVb.program(), {QStringLiteral("/M"), QStringLiteral("B.MAK")});
        return other.waitForStarted();
    };
    const auto cleanup = qScopeGuard([&] {
        other.kill();
        other.waitForFinished();
    });
    if (otherFirst)
        QVERIFY(startOther());
    const int16_t handle = Shell(m_fakeVb.program() + QStringLiteral(" /M A.MAK"), SW_MINIMIZE);
    const pid_t pid = FindStartedProgram(handle)->pid;
    bool ended = false;
    UsageEndWatch watch(*FindStartedProgram(handle), [&] { ended = true; });
    watch.start();
    if (!otherFirst)
        QVERIFY(startOther());

    QTRY_VERIFY_WITH_TIMEOUT(ProcessHasEnded(pid), 10000);
    // Time for the watch to count again once the build has ended.
    QTest::qWait(300);
    QVERIFY2(!ended, "the watch ended while another instance ran");

    // Ended by a signal and not yet reaped by the test, the other instance is a zombie: no instance.
    QCOMPARE(::kill(pid_t(other.processId()), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
}

QTEST_GUILESS_MAIN(TestUsageEndWatch)
#include "test_usage_end_watch.moc"
