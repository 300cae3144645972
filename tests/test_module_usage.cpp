#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"

#include "platform/programs/process_status.h"

#include "fake_vb/fake_vb_fixture.h"
#include "support/process_state.h"
#include "support/wine_prefix_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <map>
#include <vector>

extern char** environ;

class TestModuleUsage final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void countsEveryInstanceOfABinary();
    void countsEveryInstanceOfAScript();
    void countsAScriptThroughTheProgramThatRunsIt_data();
    void countsAScriptThroughTheProgramThatRunsIt();
    void scriptIsToldByWhereItsPathStands_data();
    void scriptIsToldByWhereItsPathStands();
    void otherUsersProcessesCountWhenTheyCanBeInspected_data();
    void otherUsersProcessesCountWhenTheyCanBeInspected();
    void zombieIsNotCounted();
    void countsAProcessWhoseFirstThreadHasEnded();
    void startedProcessIsToldByItsStartTime_data();
    void startedProcessIsToldByItsStartTime();
    void countsWhatTheStartHandedOverTo();
    void countsWineProcessesOfTheSameProgram_data();
    void countsWineProcessesOfTheSameProgram();
    void unknownHandleCountsZero_data();
    void unknownHandleCountsZero();

private:
    QString writeWaitingScript(const QString& relativePath, const QByteArray& firstLine = "#!/bin/sh");
    /// Ends the instances of a waiting script that run or start from now on, or only the next one.
    void stopWaitingScript(const QString& script, int instances = kEveryInstance);
    QString writeScript(const QString& relativePath, const QByteArray& text);
    /// environment: changes to the test's own, "NAME=VALUE" to set and "NAME" to unset.
    pid_t spawn(const QString& program, const QStringList& arguments, const QStringList& environment = {});

    FakeVbFixture m_fakeVb;
    std::vector<pid_t> m_spawned; // children of the test, ended and reaped after each test
    QStringList m_waitingScripts; // started detached: told to stop after each test, even one that failed
    // The FIFO each waiting script reads, held open for writing for the whole run (never inherited),
    // so that the scripts end with the test however it ends, a time-out included.
    std::map<QString, int> m_stopFifos;
    static constexpr int kEveryInstance = 4096;
    int m_scripts = 0;
};


// Keeps an instance alive until the test ends it, so that no count depends on timing.
void TestModuleUsage::init()
{
    qputenv("QUILLBAR_FAKE_VB_MS", "60000");
}

void TestModuleUsage::cleanup()
{
    for (const pid_t pid : m_spawned)
        ::kill(pid, SIGKILL);
    for (const pid_t pid : m_spawned)
        ::waitpid(pid, nullptr, 0);
    m_spawned.clear();
    for (const QString& script : std::as_const(m_waitingScripts))
        stopWaitingScript(script);
    m_waitingScripts.clear();
}

void TestModuleUsage::cleanupTestCase()
{
    qunsetenv("QUILLBAR_FAKE_VB_MS");
    for (const auto& [script, fifo] : m_stopFifos)
        ::close(fifo); // any instance still reading sees the end of the file and ends
    m_stopFifos.clear();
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

    // A handle without a record would give pid 0, and a signal to 0 would end the test itself.
    const std::optional<StartedProgram> firstStarted = FindStartedProgram(first);
    const std::optional<StartedProgram> secondStarted = FindStartedProgram(second);
    QVERIFY(firstStarted && firstStarted->pid > 0 && secondStarted && secondStarted->pid > 0);
    QCOMPARE(::kill(firstStarted->pid, SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(first), int16_t(1), 10000);
    QCOMPARE(GetModuleUsage(second), int16_t(1));

    QCOMPARE(::kill(secondStarted->pid, SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(second), int16_t(0), 10000);
    QCOMPARE(GetModuleUsage(first), int16_t(0));

    otherCopy.kill();
    QVERIFY(otherCopy.waitForFinished());
}

QString TestModuleUsage::writeScript(const QString& relativePath, const QByteArray& text)
{
    const QString path = m_fakeVb.dir() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text);
        file.close();
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                        | QFile::ExeOther);
    return path;
}

// Waits until it reads a line from the FIFO named as the script with ".stop" added, or its end. The
// shell reads it itself, with no child process: a child shares its parent's command line between
// fork and exec, and would be counted as another instance of the script.
QString TestModuleUsage::writeWaitingScript(const QString& relativePath, const QByteArray& firstLine)
{
    const QByteArray stop = QFile::encodeName(m_fakeVb.dir() + u'/' + relativePath) + ".stop";
    QDir().mkpath(QFileInfo(m_fakeVb.dir() + u'/' + relativePath).path());
    if (::mkfifo(stop.constData(), 0600) == 0) {
        // Read and write, so that the open neither blocks nor fails while no script reads yet.
        const int fifo = ::open(stop.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fifo >= 0)
            m_stopFifos[QFile::decodeName(stop)] = fifo;
    }
    return writeScript(relativePath, firstLine + "\nread line < '" + stop + "'\nexit 0\n");
}

// One line for each instance to end: each reads one line.
void TestModuleUsage::stopWaitingScript(const QString& script, int instances)
{
    const auto fifo = m_stopFifos.find(script + QStringLiteral(".stop"));
    QVERIFY2(fifo != m_stopFifos.end(), qPrintable(script));
    const QByteArray lines(instances, '\n');
    QCOMPARE(::write(fifo->second, lines.constData(), std::size_t(lines.size())), ssize_t(lines.size()));
}

// Started as a child of the test with exactly these words as its command line (the first one too).
pid_t TestModuleUsage::spawn(const QString& program, const QStringList& arguments,
                             const QStringList& environment)
{
    const auto terminated = [](std::vector<QByteArray>& words) {
        std::vector<char*> pointers;
        for (QByteArray& word : words)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        return pointers;
    };
    std::vector<QByteArray> words;
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    QStringList variables = QProcessEnvironment::systemEnvironment().toStringList();
    for (const QString& change : environment) {
        const QString name = change.section(u'=', 0, 0);
        variables.removeIf([&name](const QString& variable) { return variable.section(u'=', 0, 0) == name; });
        if (change.contains(u'='))
            variables.append(change);
    }
    std::vector<QByteArray> settings;
    for (const QString& variable : variables)
        settings.push_back(QFile::encodeName(variable));
    std::vector<char*> argv = terminated(words);
    std::vector<char*> envp = terminated(settings);
    pid_t pid = 0;
    if (posix_spawn(&pid, QFile::encodeName(program).constData(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return 0;
    m_spawned.push_back(pid);
    return pid;
}

void TestModuleUsage::countsEveryInstanceOfAScript()
{
    const QString script = writeWaitingScript(QStringLiteral("build/vb.sh"));
    const QString sameName = writeWaitingScript(QStringLiteral("elsewhere/vb.sh"));
    m_waitingScripts = {script, sameName};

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

    stopWaitingScript(script);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);
    // The waits above ran the event loop, which may have seen relative end already; then
    // waitForFinished would report false, so its state is watched instead.
    QTRY_COMPARE_WITH_TIMEOUT(relative.state(), QProcess::NotRunning, 10000);
    stopWaitingScript(sameName);
    QTRY_COMPARE_WITH_TIMEOUT(other.state(), QProcess::NotRunning, 10000);
}

void TestModuleUsage::countsAScriptThroughTheProgramThatRunsIt_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("interpreter") << QByteArray("#!/bin/sh");
    QTest::newRow("interpreter with an argument, blanks around") << QByteArray("#!  /bin/sh   -e  ");
    QTest::newRow("env and a name") << QByteArray("#!/usr/bin/env sh");
    QTest::newRow("env -S and words") << QByteArray("#!/usr/bin/env -S sh -e");
    QTest::newRow("env -S and more words") << QByteArray("#!/usr/bin/env -S sh -e -u");
}

void TestModuleUsage::countsAScriptThroughTheProgramThatRunsIt()
{
    QFETCH(QByteArray, firstLine);
    const QString script = writeWaitingScript(QStringLiteral("through-%1/vb.sh").arg(++m_scripts), firstLine);
    m_waitingScripts = {script};
    const int16_t handle = Shell(script, SW_MINIMIZE);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(1), 10000);
    // The started process counts whatever it runs; an instance started otherwise shows whether
    // the script's processes are found at all.
    QVERIFY(spawn(script, {script}) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(2), 10000);
    stopWaitingScript(script);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);
}

void TestModuleUsage::scriptIsToldByWhereItsPathStands_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("counted");

    const QString shell = QStringLiteral("/bin/sh");
    QStringList manyPaths;
    for (int i = 0; i < 5000; ++i)
        manyPaths.append(QStringLiteral("/usr/share/java/library-%1.jar").arg(i));
    const auto row = [&](const char* name, const QString& program, const QStringList& before,
                         const QStringList& after, bool counted, const QString& named = {}) {
        const QString script = writeWaitingScript(QStringLiteral("told-%1/vb.sh").arg(++m_scripts));
        // The loop a shell runs with -c, ended like the script's.
        const QString loop = QStringLiteral("read line < '%1.stop'").arg(script);
        QStringList arguments;
        for (const QString& word : before + QStringList{QStringLiteral("$SCRIPT")} + after) {
            if (word == u"$SCRIPT")
                arguments.append(named.isEmpty() ? script : named);
            else if (word == u"$LOOP")
                arguments.append(loop);
            else if (word == u"$MANY")
                arguments.append(manyPaths);
            else
                arguments.append(word);
        }
        QTest::newRow(name) << program << arguments << script << counted;
    };
    row("after the interpreter", shell, {shell}, {}, true);
    row("after the interpreter's argument", shell, {shell, QStringLiteral("-e")}, {}, true);
    row("before thousands of arguments", shell, {shell}, {QStringLiteral("$MANY")}, true);
    row("after a long first word", shell, {QString(10000, u'x')}, {}, true);
    row("in a later argument", shell, {shell, QStringLiteral("-c"), QStringLiteral("$LOOP"), shell}, {}, false);
    row("after thousands of arguments", shell,
        {shell, QStringLiteral("-c"), QStringLiteral("$LOOP"), shell, QStringLiteral("$MANY")}, {}, false);
    row("given to another program (an editor)", m_fakeVb.program(), {m_fakeVb.program()}, {}, false);
    const QString sameName = writeWaitingScript(QStringLiteral("told-elsewhere/vb.sh"));
    row("a file of the same name elsewhere", shell, {shell}, {}, false, sameName);
    // A word whose last component is not the script's name is never looked up, so that no path
    // of another process's choosing is touched; a link of another name is passed over with them.
    const QString link = m_fakeVb.dir() + QStringLiteral("/told-link/other-name");
    QDir().mkpath(QFileInfo(link).path());
    QFile::link(m_fakeVb.dir() + QStringLiteral("/told-%1/vb.sh").arg(m_scripts + 1), link);
    row("through a link of another name", shell, {shell}, {}, false, link);
}

void TestModuleUsage::scriptIsToldByWhereItsPathStands()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, script);
    QFETCH(bool, counted);

    // A started instance that has ended already, so that the count is the other process's alone.
    stopWaitingScript(script, 1);
    const int16_t handle = Shell(script, SW_MINIMIZE);
    const std::optional<StartedProgram> started = FindStartedProgram(handle);
    QVERIFY(started.has_value());
    QTRY_VERIFY_WITH_TIMEOUT(ProcessHasEnded(started->pid), 10000);

    qputenv("QUILLBAR_FAKE_VB_OPEN_MS", "60000");
    const pid_t pid = spawn(program, arguments);
    qunsetenv("QUILLBAR_FAKE_VB_OPEN_MS");
    QVERIFY(pid > 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(counted ? 1 : 0), 10000);
    // And still so a moment later, with the process running: a word it could not take would
    // have ended it, and its end would pass for not counting.
    QTest::qWait(200);
    QVERIFY(!ProcessHasEnded(pid));
    QCOMPARE(GetModuleUsage(handle), int16_t(counted ? 1 : 0));
}

void TestModuleUsage::otherUsersProcessesCountWhenTheyCanBeInspected_data()
{
    QTest::addColumn<bool>("script");
    QTest::newRow("binary") << false;
    QTest::newRow("script") << true;
}

// Queried by root, every process can be inspected; queried by another user, root's cannot. The
// same rule holds for a binary and for a script.
void TestModuleUsage::otherUsersProcessesCountWhenTheyCanBeInspected()
{
    QFETCH(bool, script);
    const passwd* nobody = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() != 0 || nobody == nullptr || setpriv.isEmpty())
        QSKIP("running a process as another user needs root, a user nobody and setpriv");
    // The other user must reach the program: the build folder may lie in root's home, which
    // nobody else may enter, so the program is put in a folder of its own under the temporary one.
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
        | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(shared.path(), everyone));
    const QString program = shared.filePath(script ? QStringLiteral("vb.sh") : QStringLiteral("vb"));
    if (script) {
        // Waits on its standard input without starting other processes, so that no child of it
        // is counted for a moment.
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nread line\n");
        file.close();
    } else {
        QVERIFY(QFile::copy(m_fakeVb.program(), program));
    }
    QVERIFY(QFile::setPermissions(program, everyone));
    const QStringList arguments = script ? QStringList() : QStringList{QStringLiteral("/M")};
    std::optional<StartedProgram> record = FindStartedProgram(Shell(program, SW_MINIMIZE));
    QVERIFY(record.has_value());
    record->pid = 0; // only the processes below are counted

    QProcess own;
    own.start(program, arguments);
    QProcess others;
    // The log is root's: fake_vb would end at once, unable to write to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QUILLBAR_FAKE_VB_LOG"));
    others.setProcessEnvironment(environment);
    others.start(setpriv, QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                      QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                      QStringLiteral("--clear-groups"), program} + arguments);
    QVERIFY(own.waitForStarted());
    QVERIFY(others.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(CountRunningInstances(*record), 2, 10000);

    const pid_t asNobody = ::fork();
    if (asNobody == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0
            || ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0)
            ::_exit(100);
        ::_exit(CountRunningInstances(*record));
    }
    int status = 0;
    QCOMPARE(::waitpid(asNobody, &status, 0), asNobody);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);

    own.kill();
    others.kill();
    QVERIFY(own.waitForFinished());
    QVERIFY(others.waitForFinished());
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
    const std::optional<StartedProgram> started = FindStartedProgram(handle);
    QVERIFY(started && started->pid > 0);
    QCOMPARE(::kill(started->pid, SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);

    QCOMPARE(ProcessState(zombie), 'Z');
    // The started process itself, told by its pid and start time, counts only while it runs: a
    // started program is no child of the tool, and whoever reaps it may take a while.
    const std::optional<ProcessStatus> status = ReadProcessStatus(QByteArray::number(zombie).constData());
    QVERIFY(status.has_value());
    // A file no process runs, so that only the pid can count.
    const QString neverRun = writeScript(QStringLiteral("never-run"), "");
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(neverRun).constData(), &st), 0);
    const StartedProgram startedZombie{
        .pid = zombie, .file = {st.st_dev, st.st_ino}, .startTime = status->startTime};
    QCOMPARE(CountRunningInstances(startedZombie), 0);
    QCOMPARE(::waitpid(zombie, nullptr, 0), zombie);
}

void TestModuleUsage::countsAProcessWhoseFirstThreadHasEnded()
{
    const QString program = m_fakeVb.dir() + QStringLiteral("/first_thread_ends");
    QVERIFY(QFile::copy(QStringLiteral(FIRST_THREAD_ENDS_PATH), program));
    const int16_t handle = Shell(program, SW_MINIMIZE);
    const std::optional<StartedProgram> record = FindStartedProgram(handle);
    QVERIFY(record && record->pid > 0);
    const pid_t started = record->pid;
    const pid_t other = spawn(program, {program});
    QVERIFY(other > 0);
    // Such a process shows as a zombie while its second thread runs on.
    QTRY_COMPARE_WITH_TIMEOUT(ProcessState(started), 'Z', 10000);
    QTRY_COMPARE_WITH_TIMEOUT(ProcessState(other), 'Z', 10000);
    // Asked again, as every tick asks: such a process is never remembered as one to pass over.
    QCOMPARE(GetModuleUsage(handle), int16_t(2));
    QCOMPARE(GetModuleUsage(handle), int16_t(2));

    QCOMPARE(::kill(started, SIGKILL), 0);
    QCOMPARE(::kill(other, SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(0), 10000);
}

void TestModuleUsage::startedProcessIsToldByItsStartTime_data()
{
    QTest::addColumn<int>("startTimeOffset");
    QTest::addColumn<int>("count");
    QTest::newRow("the started process") << 0 << 1;
    QTest::newRow("a later process given its pid") << 1 << 0;
}

void TestModuleUsage::startedProcessIsToldByItsStartTime()
{
    QFETCH(int, startTimeOffset);
    QFETCH(int, count);
    // Runs another program than the one recorded, so that only its pid and start time can make
    // it count.
    const double before = SecondsSinceBoot();
    const pid_t pid = spawn(QStringLiteral("/bin/sleep"), {QStringLiteral("sleep"), QStringLiteral("60")});
    QVERIFY(pid > 0);
    // The start time as the kernel gives it, read apart from the program's reading: had both the
    // same fault (another field, always 0), a process that took over the pid would pass for it.
    const unsigned long long startTicks = ProcessStartTicks(pid);
    const double startedAt = double(startTicks) / double(::sysconf(_SC_CLK_TCK));
    QVERIFY2(startedAt >= before - 1 && startedAt <= SecondsSinceBoot() + 1, qPrintable(QString::number(startedAt)));
    const std::optional<ProcessStatus> status = ReadProcessStatus(QByteArray::number(pid).constData());
    QVERIFY(status.has_value());
    QCOMPARE(status->startTime, startTicks);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(m_fakeVb.program()).constData(), &st), 0);
    const StartedProgram started{.pid = pid,
                                 .file = {st.st_dev, st.st_ino},
                                 .startTime = startTicks + startTimeOffset};
    QCOMPARE(CountRunningInstances(started), count);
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

void TestModuleUsage::countsWineProcessesOfTheSameProgram_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QString>("wineFile"); // the file of the stand-in Wine the process runs, or none
    QTest::addColumn<QString>("processPrefix");
    QTest::addColumn<bool>("counts");

    // How the build is started, %1 standing for the folder of the stand-in wine and its loader.
    const QString windowsPath = QStringLiteral("C:\\VB\\VB.EXE /M A.MAK");
    const QString wine = QStringLiteral("wine C:\\VB\\VB.EXE /M A.MAK");
    const QString loader = QStringLiteral("%1/wine64 C:\\VB\\VB.EXE /M A.MAK");

    // Wine's loader shows a Windows program's command line as its process's, first word the
    // program as it was given; a 16-bit program runs inside winevdm.exe.
    QTest::newRow("same program, another case")
        << windowsPath << QStringList{"c:\\vb\\vb.exe", "/M", "B.MAK"} << "wine64" << QString() << true;
    QTest::newRow("same program, separators written otherwise")
        << windowsPath << QStringList{"C:/VB\\\\VB.EXE", "/M"} << "wine64" << QString() << true;
    QTest::newRow("same program inside winevdm")
        << windowsPath
        << QStringList{"C:\\windows\\syswow64\\winevdm.exe", "--app-name", "c:\\VB\\VB.EXE",
                       "vb.exe", "/M"}
        << "wine64" << QString() << true;
    QTest::newRow("another program inside winevdm")
        << windowsPath
        << QStringList{"C:\\windows\\syswow64\\winevdm.exe", "--app-name", "C:\\VB2\\VB.EXE",
                       "C:\\VB\\VB.EXE"}
        << "wine64" << QString() << false;
    QTest::newRow("Wine's services")
        << windowsPath << QStringList{"C:\\windows\\system32\\services.exe"} << "wine64" << QString() << false;
    QTest::newRow("Wine's desktop")
        << windowsPath << QStringList{"C:\\windows\\system32\\explorer.exe", "/desktop"} << "wine64" << QString()
        << false;
    QTest::newRow("Wine's start helper naming the program")
        << windowsPath << QStringList{"start.exe", "/exec", "C:\\VB\\VB.EXE", "/M"} << "wine64" << QString() << false;
    QTest::newRow("same name in another folder")
        << windowsPath << QStringList{"C:\\VB2\\VB.EXE", "/M"} << "wine64" << QString() << false;
    QTest::newRow("a longer name") << windowsPath << QStringList{"C:\\VB\\VB.EXE2", "/M"} << "wine64" << QString()
                                   << false;
    // The preloader runs in the loader's place in some builds, 32- and 64-bit.
    QTest::newRow("same program under the preloader")
        << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << "wine-preloader" << QString() << true;
    QTest::newRow("same program under the 64-bit preloader")
        << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << "wine64-preloader" << QString() << true;
    QTest::newRow("not a Wine process") << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << QString() << QString()
                                        << false;
    // Wine named in the command line: the Windows program after it tells the instances.
    QTest::newRow("wine named, same program")
        << wine << QStringList{"c:\\vb\\vb.exe", "/M", "B.MAK"} << "wine64" << QString() << true;
    QTest::newRow("wine named, Wine's services")
        << wine << QStringList{"C:\\windows\\system32\\services.exe"} << "wine64" << QString() << false;
    QTest::newRow("loader named, same program")
        << loader << QStringList{"c:\\vb\\vb.exe", "/M", "B.MAK"} << "wine64" << QString() << true;
    QTest::newRow("loader named, Wine's services")
        << loader << QStringList{"C:\\windows\\system32\\services.exe"} << "wine64" << QString() << false;
    // Another prefix is another installation: the same path there is another program. Wine's
    // prefix is $WINEPREFIX, or ~/.wine when that is unset.
    QTest::newRow("same program, another prefix")
        << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << "wine64" << "other" << false;
    QTest::newRow("same program, same prefix by another path")
        << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << "wine64" << "link" << true;
    QTest::newRow("same program, same prefix as ~/.wine")
        << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << "wine64" << "home" << true;
    QTest::newRow("same program, ~/.wine another prefix")
        << windowsPath << QStringList{"C:\\VB\\VB.EXE", "/M"} << "wine64" << "other home" << false;
}

void TestModuleUsage::countsWineProcessesOfTheSameProgram()
{
    QFETCH(QString, start);
    QFETCH(QStringList, commandLine);
    QFETCH(QString, wineFile);
    QFETCH(QString, processPrefix);
    QFETCH(bool, counts);

    const WinePrefixFixture prefix(m_fakeVb.dir() + QStringLiteral("/prefix"));
    prefix.write(QStringLiteral("VB/VB.EXE"), "MZ");
    const QString wine = m_fakeVb.installWine(QStringLiteral("wine"));
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&path] {
        qputenv("PATH", path);
        qunsetenv("QUILLBAR_FAKE_VB_OPEN_MS");
    });
    qputenv("PATH", QFile::encodeName(wine) + ':' + path);
    qputenv("QUILLBAR_FAKE_VB_OPEN_MS", "60000");
    // The other process runs the row's file: Wine's loader, its preloader beside it (there before
    // the start, as an installed Wine's is), or another program.
    const QString program = wineFile.isEmpty() ? m_fakeVb.copyTo(QStringLiteral("not-wine"))
        : wineFile == u"wine64"              ? wine + u'/' + wineFile
                                             : m_fakeVb.copyTo(QStringLiteral("wine/") + wineFile);

    const int16_t handle = Shell(start.contains(u'%') ? start.arg(wine) : start, SW_MINIMIZE);
    const std::optional<StartedProgram> record = FindStartedProgram(handle);
    QVERIFY(record && record->pid > 0);
    const pid_t started = record->pid;
    const auto endStarted = qScopeGuard([started] {
        if (!ProcessHasEnded(started))
            ::kill(started, SIGTERM);
    });
    QTRY_COMPARE_WITH_TIMEOUT(GetModuleUsage(handle), int16_t(1), 10000);

    // The other process's prefix: another one holding the same files, the same one by a link,
    // or either as the ~/.wine of its HOME.
    const QString otherPrefix = m_fakeVb.dir() + QStringLiteral("/other-prefix");
    QDir().mkpath(otherPrefix + QStringLiteral("/drive_c/VB"));
    const QString home = m_fakeVb.dir() + QStringLiteral("/home");
    QDir().mkpath(home);
    QFile::remove(home + QStringLiteral("/.wine"));
    QFile::link(processPrefix == u"other home" ? otherPrefix : prefix.prefix(), home + QStringLiteral("/.wine"));
    const QString link = m_fakeVb.dir() + QStringLiteral("/prefix-link");
    QFile::link(prefix.prefix(), link);
    QStringList environment;
    if (processPrefix == u"other")
        environment = {"WINEPREFIX=" + otherPrefix};
    else if (processPrefix == u"link")
        environment = {"WINEPREFIX=" + link};
    else if (processPrefix.endsWith(u"home"))
        environment = {QStringLiteral("WINEPREFIX"), "HOME=" + home};
    QVERIFY(spawn(program, commandLine, environment) > 0);
    QCOMPARE(GetModuleUsage(handle), int16_t(counts ? 2 : 1));

    // The build has ended; an instance opened by hand keeps the count up.
    QCOMPARE(::kill(started, SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessHasEnded(started), 10000);
    QCOMPARE(GetModuleUsage(handle), int16_t(counts ? 1 : 0));
}

QTEST_GUILESS_MAIN(TestModuleUsage)
#include "test_module_usage.moc"
