#include "platform/program_start.h"

#include "fake_vb/fake_vb_fixture.h"
#include "support/process_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <set>

class TestProgramStart final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void failedStartThrows_data();
    void failedStartThrows();
    void argumentsArriveAsWritten_data();
    void argumentsArriveAsWritten();
    void recordsProgramFile_data();
    void recordsProgramFile();
    void recordsTheProgramThatRunsAScript_data();
    void recordsTheProgramThatRunsAScript();
    void startsDetached();
    void handlesAreDistinctAndPositive();
    void tableWrapsWithinInt16();

private:
    QString writeFile(const QString& name, const QByteArray& text, QFile::Permissions permissions);

    FakeVbFixture m_fakeVb;
    QByteArray m_oldPath;
};

QString TestProgramStart::writeFile(const QString& name, const QByteArray& text,
                                    QFile::Permissions permissions)
{
    const QString path = m_fakeVb.dir() + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    file.close();
    file.setPermissions(permissions);
    return path;
}

void TestProgramStart::initTestCase()
{
    QVERIFY(QFileInfo(m_fakeVb.program()).isExecutable());
    m_oldPath = qgetenv("PATH");
    m_fakeVb.copyTo(QStringLiteral("bin/quillbar-fake-vb"));
    qputenv("PATH", QFile::encodeName(m_fakeVb.dir() + QStringLiteral("/bin:")) + m_oldPath);
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
}

void TestProgramStart::cleanupTestCase()
{
    qputenv("PATH", m_oldPath);
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestProgramStart::init()
{
    m_fakeVb.clearLog();
}

void TestProgramStart::failedStartThrows_data()
{
    QTest::addColumn<QString>("commandLine");

    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions executable = readable | QFile::ExeOwner;
    const QString dir = m_fakeVb.dir();
    QTest::newRow("empty") << QString();
    QTest::newRow("only blanks") << QStringLiteral("   ");
    // An empty program path leaves the project text behind a blank: it must not become the program.
    QTest::newRow("blank, then project") << QStringLiteral(" D:\\WORK\\TOOL.MAK");
    QTest::newRow("blank, then a real program") << u' ' + m_fakeVb.program() + QStringLiteral(" /M x");
    QTest::newRow("empty quoted program") << QStringLiteral("\"\" /M x");
    QTest::newRow("Windows path") << QStringLiteral("C:\\VB\\VB.EXE /M D:\\WORK\\TOOL.MAK");
    QTest::newRow("missing path") << dir + QStringLiteral("/VB.EXE /M x");
    QTest::newRow("missing bare name") << QStringLiteral("quillbar-no-such-program /M x");
    QTest::newRow("directory") << dir + QStringLiteral(" /M x");
    QTest::newRow("not executable")
        << writeFile(QStringLiteral("plain.txt"), "just text\n", readable) + QStringLiteral(" /M x");
    // Passes every check before the start; only exec itself finds the interpreter missing.
    QTest::newRow("script without interpreter")
        << writeFile(QStringLiteral("broken.sh"), "#!/nonexistent/interpreter\n", executable);
}

void TestProgramStart::failedStartThrows()
{
    QFETCH(QString, commandLine);
    try {
        const int16_t handle = Shell(commandLine, SW_SHOWNORMAL);
        QFAIL(qPrintable(QStringLiteral("started, handle %1").arg(handle)));
    } catch (const ShellError& error) {
        QVERIFY(QString::fromStdString(error.what()).startsWith(QStringLiteral("cannot start")));
    }
}

void TestProgramStart::argumentsArriveAsWritten_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mustNotExist");

    const QString program = m_fakeVb.program();
    const QString dir = m_fakeVb.dir();
    QTest::newRow("build of a Windows makefile")
        << program + QStringLiteral(" /M D:\\WORK\\TOOL.MAK")
        << QStringList{QStringLiteral("/M"), QStringLiteral("D:\\WORK\\TOOL.MAK")} << QStringList();
    QTest::newRow("backslashes in the program")
        << m_fakeVb.copyTo(QStringLiteral("C:\\VB\\VB.EXE")) + QStringLiteral(" D:\\WORK\\TOOL.MAK")
        << QStringList{QStringLiteral("D:\\WORK\\TOOL.MAK")} << QStringList();
    QTest::newRow("quoted program with blanks")
        << u'"' + m_fakeVb.copyTo(QStringLiteral("Visual Basic/VB.EXE"))
               + QStringLiteral("\" /M \"My Projects\\TOOL.MAK\"")
        << QStringList{QStringLiteral("/M"), QStringLiteral("My Projects\\TOOL.MAK")} << QStringList();
    QTest::newRow("bare name from PATH")
        << QStringLiteral("quillbar-fake-vb X.MAK") << QStringList{QStringLiteral("X.MAK")}
        << QStringList();
    // The form a user enters for Visual Basic under Wine: a launcher from PATH, then the quoted
    // Windows program path, which reaches the launcher as one argument, backslashes and all.
    QTest::newRow("launcher with a quoted Windows path")
        << QStringLiteral("quillbar-fake-vb \"C:\\Program Files\\VB\\VB.EXE\" /M D:\\WORK\\TOOL.MAK")
        << QStringList{QStringLiteral("C:\\Program Files\\VB\\VB.EXE"), QStringLiteral("/M"),
                       QStringLiteral("D:\\WORK\\TOOL.MAK")}
        << QStringList();
    QTest::newRow("relative to the working directory")
        << QDir::current().relativeFilePath(program) + QStringLiteral(" X.MAK")
        << QStringList{QStringLiteral("X.MAK")} << QStringList();
    QTest::newRow("empty project") << program + QStringLiteral(" /M ")
                                   << QStringList{QStringLiteral("/M")} << QStringList();
    // No shell sees the line: these are plain characters, and no command of theirs runs.
    const QString hit = dir + QStringLiteral("/hit");
    QTest::newRow("shell metacharacters")
        << program + QStringLiteral(" /M a;b ; touch %1-1 $(touch %1-2) `touch %1-3` | tee %1-4 "
                                    "> %1-5 & * ~ $HOME 'q'")
                         .arg(hit)
        << QStringList{QStringLiteral("/M"), QStringLiteral("a;b"), QStringLiteral(";"),
                       QStringLiteral("touch"), hit + QStringLiteral("-1"),
                       QStringLiteral("$(touch"), hit + QStringLiteral("-2)"),
                       QStringLiteral("`touch"), hit + QStringLiteral("-3`"), QStringLiteral("|"),
                       QStringLiteral("tee"), hit + QStringLiteral("-4"), QStringLiteral(">"),
                       hit + QStringLiteral("-5"), QStringLiteral("&"), QStringLiteral("*"),
                       QStringLiteral("~"), QStringLiteral("$HOME"), QStringLiteral("'q'")}
        << QStringList{hit + QStringLiteral("-1"), hit + QStringLiteral("-2"),
                       hit + QStringLiteral("-2)"), hit + QStringLiteral("-3"),
                       hit + QStringLiteral("-4"), hit + QStringLiteral("-5")};
}

void TestProgramStart::argumentsArriveAsWritten()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mustNotExist);

    const int16_t handle = Shell(commandLine, SW_SHOWNORMAL);
    QTRY_COMPARE_WITH_TIMEOUT(m_fakeVb.invocations().size(), 1, 10000);
    QCOMPARE(m_fakeVb.invocations().constFirst(), arguments);
    // Had a shell run the line, its later commands would be done once the started process is.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessHasEnded(FindStartedProgram(handle)->pid), 10000);
    for (const QString& path : mustNotExist)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

void TestProgramStart::recordsProgramFile_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<bool>("isScript");

    const QString program = m_fakeVb.program();
    QTest::newRow("binary") << program + QStringLiteral(" X.MAK") << program << false;
    const QString link = m_fakeVb.dir() + QStringLiteral("/link-to-fake-vb");
    QFile::link(program, link);
    QTest::newRow("symbolic link: the file it names") << link << program << false;
    const QString script = writeFile(QStringLiteral("vb.sh"), "#!/bin/sh\nexit 0\n",
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTest::newRow("script") << script + QStringLiteral(" X.MAK") << script << true;
}

void TestProgramStart::recordsProgramFile()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, programFile);
    QFETCH(bool, isScript);

    const std::optional<StartedProgram> started = FindStartedProgram(Shell(commandLine, SW_MINIMIZE));
    QVERIFY(started.has_value());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(programFile).constData(), &st), 0);
    QCOMPARE(started->device, st.st_dev);
    QCOMPARE(started->inode, st.st_ino);
    QCOMPARE(started->isScript, isScript);
    QVERIFY(started->pid > 0);
}

void TestProgramStart::recordsTheProgramThatRunsAScript_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QString>("program"); // empty: none to be found

    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    QTest::newRow("interpreter") << QByteArray("#!/bin/sh") << QStringLiteral("/bin/sh");
    QTest::newRow("interpreter and argument") << QByteArray("#! /bin/sh -e ") << QStringLiteral("/bin/sh");
    QTest::newRow("env and a name") << QByteArray("#!/usr/bin/env sh") << sh;
    QTest::newRow("env -S, a setting, a name and options")
        << QByteArray("#!/usr/bin/env -S LC_ALL=C sh -e") << sh;
    QTest::newRow("env with a setting alone") << QByteArray("#!/usr/bin/env LC_ALL=C") << QString();
}

void TestProgramStart::recordsTheProgramThatRunsAScript()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(QString, program);
    const QString script = writeFile(QStringLiteral("runs.sh"), firstLine + "\nexit 0\n",
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::optional<StartedProgram> started = FindStartedProgram(Shell(script, SW_MINIMIZE));
    QVERIFY(started.has_value());
    QVERIFY(started->isScript);
    if (program.isEmpty()) {
        QVERIFY(!started->interpreter.has_value());
        return;
    }
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(program).constData(), &st), 0);
    QVERIFY(started->interpreter.has_value());
    QCOMPARE(started->interpreter->device, st.st_dev);
    QCOMPARE(started->interpreter->inode, st.st_ino);
}

void TestProgramStart::startsDetached()
{
    qputenv("QUILLBAR_FAKE_VB_MS", "60000");
    const int16_t handle = Shell(m_fakeVb.program() + QStringLiteral(" /M X.MAK"), SW_MINIMIZE);
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
    const pid_t pid = FindStartedProgram(handle)->pid;
    QTRY_COMPARE_WITH_TIMEOUT(m_fakeVb.invocations().size(), 1, 10000);

    // Not our child, so it never lingers as our zombie; in a session of its own, so it outlives us.
    QVERIFY(ProcessStatusField(pid, "PPid") != QByteArray::number(getpid()));
    QVERIFY(getsid(pid) != getsid(0));
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(pid)),
             QStringLiteral("/dev/null"));
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs)) {
        const pid_t other = entry.fileName().toInt();
        if (other > 0 && ProcessStatusField(other, "PPid") == QByteArray::number(getpid()))
            QVERIFY2(ProcessState(other) != 'Z', "a zombie child of the test is left");
    }

    QCOMPARE(::kill(pid, SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ProcessHasEnded(pid), 10000);
}

void TestProgramStart::handlesAreDistinctAndPositive()
{
    std::set<int16_t> handles;
    for (int i = 0; i < 3; ++i) {
        const int16_t handle = Shell(m_fakeVb.program(), SW_SHOWNORMAL);
        QVERIFY(handle > 0);
        QVERIFY(handles.insert(handle).second);
    }
}

void TestProgramStart::tableWrapsWithinInt16()
{
    StartedProgramTable table;
    for (int i = 1; i <= 32767; ++i)
        QCOMPARE(table.add(StartedProgram{.pid = static_cast<pid_t>(i)}), int16_t(i));
    QCOMPARE(table.add(StartedProgram{.pid = 100000}), int16_t(1));
    QCOMPARE(table.find(1)->pid, pid_t(100000));
    QCOMPARE(table.find(2)->pid, pid_t(2));
    QCOMPARE(table.find(32767)->pid, pid_t(32767));
    QVERIFY(!table.find(0).has_value());
    QVERIFY(!table.find(-1).has_value());
    QVERIFY(!StartedProgramTable().find(1).has_value());
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
