#include "platform/programs/program_start.h"
#include "platform/wine/wine_prefix.h"
#include "platform/wine/wine_processes.h"

#include "fake_vb/fake_vb_fixture.h"
#include "support/process_state.h"
#include "support/wine_prefix_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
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
    void failureSaysWhyOnce_data();
    void failureSaysWhyOnce();
    void linuxFileNamesReachWindowsProgramsAsWindowsPaths_data();
    void linuxFileNamesReachWindowsProgramsAsWindowsPaths();
    void recordsProgramFile_data();
    void recordsProgramFile();
    void recordsTheProgramThatRunsAScript_data();
    void recordsTheProgramThatRunsAScript();
    void startsDetached();
    void handlesAreDistinctAndPositive();
    void tableWrapsWithinInt16();
    void loaderFilesIncludeTheSystemWines();
    void anUnsetOrEmptyWinePrefixIsTheOneInHome_data();
    void anUnsetOrEmptyWinePrefixIsTheOneInHome();

private:
    QString writeFile(const QString& name, const QByteArray& text, QFile::Permissions permissions);

    FakeVbFixture m_fakeVb;
    WinePrefixFixture m_prefix{m_fakeVb.dir() + QStringLiteral("/prefix")};
    QByteArray m_oldPath;
    QByteArray m_pathWithoutWine;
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
    m_pathWithoutWine = QFile::encodeName(m_fakeVb.dir() + QStringLiteral("/bin"));
    qputenv("PATH", m_pathWithoutWine + ':'
                        + QFile::encodeName(m_fakeVb.installWine(QStringLiteral("wine-bin"))) + ':'
                        + m_oldPath);
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
    m_prefix.write(QStringLiteral("VB/VB.EXE"), "MZ");
    m_prefix.write(QStringLiteral("Program Files/VB/VB.EXE"), "MZ");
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
    QTest::newRow("Windows path not in the prefix")
        << QStringLiteral("C:\\VB\\VB3.EXE /M D:\\WORK\\TOOL.MAK");
    QTest::newRow("Windows path of a folder") << QStringLiteral("C:\\VB /M x");
    QTest::newRow("Windows path beyond a file") << QStringLiteral("C:\\VB\\VB.EXE\\VB.EXE /M x");
    QTest::newRow("drive the prefix lacks") << QStringLiteral("D:\\VB\\VB.EXE /M x");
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
    // Nothing was started: a start would have logged by now.
    QTest::qWait(200);
    QCOMPARE(m_fakeVb.invocations().size(), 0);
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
    // A Windows path runs through Wine, with the path as written (checked in the prefix without
    // regard to case) and the other words after it.
    QTest::newRow("Windows program")
        << QStringLiteral("C:\\VB\\VB.EXE /M D:\\WORK\\TOOL.MAK")
        << QStringList{QStringLiteral("C:\\VB\\VB.EXE"), QStringLiteral("/M"),
                       QStringLiteral("D:\\WORK\\TOOL.MAK")}
        << QStringList();
    QTest::newRow("Windows program in another case")
        << QStringLiteral("c:\\vb\\vb.Exe D:\\X.MAK")
        << QStringList{QStringLiteral("c:\\vb\\vb.Exe"), QStringLiteral("D:\\X.MAK")} << QStringList();
    QTest::newRow("Windows folder ending in a backslash")
        << QStringLiteral("C:\\VB\\\\VB.EXE /M A.MAK")
        << QStringList{QStringLiteral("C:\\VB\\\\VB.EXE"), QStringLiteral("/M"), QStringLiteral("A.MAK")}
        << QStringList();
    QTest::newRow("quoted Windows program with blanks")
        << QStringLiteral("\"C:\\Program Files\\VB\\VB.EXE\" /M \"My Projects\\TOOL.MAK\"")
        << QStringList{QStringLiteral("C:\\Program Files\\VB\\VB.EXE"), QStringLiteral("/M"),
                       QStringLiteral("My Projects\\TOOL.MAK")}
        << QStringList();
    QTest::newRow("wine named in the command line")
        << QStringLiteral("wine C:\\VB\\VB.EXE /M A.MAK")
        << QStringList{QStringLiteral("C:\\VB\\VB.EXE"), QStringLiteral("/M"), QStringLiteral("A.MAK")}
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
    const std::optional<StartedProgram> started = FindStartedProgram(handle);
    QVERIFY(started && started->pid > 0); // pid 0 names no process: "ended" at once
    QTRY_VERIFY_WITH_TIMEOUT(ProcessHasEnded(started->pid), 10000);
    for (const QString& path : mustNotExist)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

// The user sees only "Please Close Visual Basic"; standard error says why, once for each reason.
void TestProgramStart::failureSaysWhyOnce_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("wineInPath");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no such program") << QStringLiteral("quillbar-said-once /M x") << true
                                     << QStringLiteral("\"quillbar-said-once\": no such program in PATH");
    QTest::newRow("not executable")
        << writeFile(QStringLiteral("said-once.txt"), "text\n", QFile::ReadOwner | QFile::WriteOwner)
        << true << QStringLiteral("said-once.txt\": not an executable file");
    QTest::newRow("not in the Wine prefix")
        << QStringLiteral("C:\\VB\\SAIDONCE.EXE /M x") << true
        << QStringLiteral("\"C:\\VB\\SAIDONCE.EXE\": no such file in the Wine prefix ")
               + m_prefix.prefix();
    QTest::newRow("no Wine") << QStringLiteral("C:\\VB\\VB.EXE /M x") << false
                             << QStringLiteral("\"C:\\VB\\VB.EXE\": Windows programs need Wine, and "
                                               "there is no \"wine\" in PATH");
}

void TestProgramStart::failureSaysWhyOnce()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, wineInPath);
    QFETCH(QString, reason);

    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    if (!wineInPath)
        qputenv("PATH", m_pathWithoutWine);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
    QVERIFY_THROWS_EXCEPTION(ShellError, Shell(commandLine, SW_MINIMIZE));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QVERIFY_THROWS_EXCEPTION(ShellError, Shell(commandLine, SW_SHOWNORMAL));
    QTest::qWait(200);
    QCOMPARE(m_fakeVb.invocations().size(), 0);
}

// In the rows, %p stands for the prefix and %w for a folder outside it; drives are "letter=folder".
void TestProgramStart::linuxFileNamesReachWindowsProgramsAsWindowsPaths_data()
{
    QTest::addColumn<QStringList>("drives"); // besides c:, which leads to drive_c
    QTest::addColumn<QString>("programPart");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("saysWhy"); // the line of standard error after "is handed over as it stands: "

    const QString vb = QStringLiteral("C:\\VB\\VB.EXE");
    const QStringList root{QStringLiteral("z:=/")};
    QTest::newRow("c: to drive_c") << QStringList() << vb << "%p/drive_c/WORK/TOOL.MAK"
                                   << "C:\\WORK\\TOOL.MAK" << "";
    QTest::newRow("z: to /") << root << vb << "/home/you/work/TOOL.MAK"
                             << "Z:\\home\\you\\work\\TOOL.MAK" << "";
    QTest::newRow("a d: link to another folder")
        << QStringList{"z:=/", "d:=%w"} << vb << "%w/Projects/A.MAK" << "D:\\Projects\\A.MAK" << "";
    QTest::newRow("the longest match wins over z:")
        << root << vb << "%p/drive_c/VB/X.MAK" << "C:\\VB\\X.MAK" << "";
    // Wine takes the first letter of those that lead to one folder.
    QTest::newRow("two drives of one folder: the earlier letter")
        << QStringList{"e:=%p/drive_c"} << vb << "%p/drive_c/WORK/A.MAK" << "C:\\WORK\\A.MAK" << "";
    QTest::newRow("two drives of another folder: the earlier letter")
        << QStringList{"x:=%w", "d:=%w"} << vb << "%w/A.MAK" << "D:\\A.MAK" << "";
    QTest::newRow("a drive letter in capitals")
        << QStringList{"D:=%w"} << vb << "%w/A.MAK" << "D:\\A.MAK" << "";
    QTest::newRow("reached through a link to the drive's folder")
        << QStringList() << vb << "%w/to-drive-c/VB/X.MAK" << "C:\\VB\\X.MAK" << "";
    QTest::newRow("names keep their case, repeated slashes are one")
        << root << vb << "/home/You//Work/./Tool.Mak" << "Z:\\home\\You\\Work\\Tool.Mak" << "";
    QTest::newRow("blanks around and quotes stay")
        << root << vb << "  \"/home/you/My Work/A.MAK\" " << "  \"Z:\\home\\you\\My Work\\A.MAK\" "
        << "";
    QTest::newRow("wine named, then a Windows program")
        << root << "wine " + vb << "/home/you/A.MAK" << "Z:\\home\\you\\A.MAK" << "";
    QTest::newRow("no drive reaches it") << QStringList() << vb << "/srv/quillbar-unreached/A.MAK"
                                         << "/srv/quillbar-unreached/A.MAK" << "no drive of the Wine prefix %p leads to it";
    // For Windows that is a\b.MAK, the file b.MAK in a folder a: another file or none.
    QTest::newRow("a backslash in a name") << root << vb << "/home/you/a\\b.MAK" << "/home/you/a\\b.MAK"
                                           << "a Windows path cannot hold the backslash in its name";
    QTest::newRow("a backslash in a folder's name, quoted")
        << root << "wine " + vb << "\"/home/you/a\\b/A.MAK\"" << "\"/home/you/a\\b/A.MAK\""
        << "a Windows path cannot hold the backslash in its name";
    QTest::newRow("native program") << root << m_fakeVb.program() << "/home/you/A.MAK"
                                    << "/home/you/A.MAK" << "";
    QTest::newRow("another program before a Windows path")
        << root << "quillbar-fake-vb " + vb << "/home/you/A.MAK" << "/home/you/A.MAK" << "";
    QTest::newRow("a relative Linux path") << root << vb << "work/A.MAK" << "work/A.MAK" << "";
    QTest::newRow("a Windows path") << root << vb << "D:\\WORK\\A.MAK" << "D:\\WORK\\A.MAK" << "";
}

void TestProgramStart::linuxFileNamesReachWindowsProgramsAsWindowsPaths()
{
    QFETCH(QStringList, drives);
    QFETCH(QString, programPart);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QFETCH(QString, saysWhy);

    const QString outside = m_fakeVb.dir() + QStringLiteral("/outside");
    const QString dosdevices = m_prefix.prefix() + QStringLiteral("/dosdevices");
    const auto placed = [&](QString text) {
        return text.replace(QStringLiteral("%p"), m_prefix.prefix()).replace(QStringLiteral("%w"), outside);
    };
    QDir().mkpath(outside);
    QFile::link(m_prefix.driveC(), outside + QStringLiteral("/to-drive-c"));
    const auto removeLinks = qScopeGuard([&] {
        for (const QString& drive : drives)
            QFile::remove(dosdevices + u'/' + drive.section(u'=', 0, 0));
        QFile::remove(outside + QStringLiteral("/to-drive-c"));
    });
    for (const QString& drive : drives)
        QVERIFY(QFile::link(placed(drive.section(u'=', 1)), dosdevices + u'/' + drive.section(u'=', 0, 0)));

    const QString name = QProcess::splitCommand(placed(fileName)).value(0);
    const QString reason = QStringLiteral("\"%1\" is handed over as it stands: %2").arg(name, placed(saysWhy));
    if (!saysWhy.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(reason));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QCOMPARE(FileNameForProgram(placed(programPart), placed(fileName)), placed(expected));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); // once
    QCOMPARE(FileNameForProgram(placed(programPart), placed(fileName)), placed(expected));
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
    // A drive is the folder its dosdevices link names, whatever that folder is called.
    const QString tools = m_fakeVb.dir() + QStringLiteral("/tools-disk");
    QDir().mkpath(tools + QStringLiteral("/VB"));
    QFile::link(tools, m_prefix.prefix() + QStringLiteral("/dosdevices/d:"));
    QDir().mkpath(m_prefix.prefix() + QStringLiteral("/drive_d/VB"));
    writeFile(QStringLiteral("prefix/drive_d/VB/VB.EXE"), "MZ", QFile::ReadOwner | QFile::WriteOwner);
    const QString onDriveD = writeFile(QStringLiteral("tools-disk/VB/VB.EXE"), "MZ", QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("Windows path on a drive linked to a folder of another name")
        << QStringLiteral("D:\\VB\\VB.EXE X.MAK") << onDriveD << false;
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
    QCOMPARE(started->file.device, st.st_dev);
    QCOMPARE(started->file.inode, st.st_ino);
    QCOMPARE(std::holds_alternative<ScriptProgram>(started->kind), isScript);
    QVERIFY(started->pid > 0);
}

void TestProgramStart::recordsTheProgramThatRunsAScript_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QString>("program"); // empty: none to be found
    // The words of the #! line, split at runs of blanks as env -S splits it, and the script's path.
    QTest::addColumn<int>("leadingWords");

    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    QTest::newRow("interpreter") << QByteArray("#!/bin/sh") << QStringLiteral("/bin/sh") << 2;
    QTest::newRow("interpreter and argument") << QByteArray("#! /bin/sh -e ") << QStringLiteral("/bin/sh") << 3;
    QTest::newRow("env and a name") << QByteArray("#!/usr/bin/env sh") << sh << 3;
    QTest::newRow("env -S, a setting, a name and options")
        << QByteArray("#!/usr/bin/env -S LC_ALL=C sh -e") << sh << 6;
    QTest::newRow("env -S, runs of blanks and tabs")
        << QByteArray("#!/usr/bin/env -S  sh\t\t-e\t -u") << sh << 6;
    QTest::newRow("env with a setting alone") << QByteArray("#!/usr/bin/env LC_ALL=C") << QString() << 3;
}

void TestProgramStart::recordsTheProgramThatRunsAScript()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(QString, program);
    QFETCH(int, leadingWords);
    const QString script = writeFile(QStringLiteral("runs.sh"), firstLine + "\nexit 0\n",
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::optional<StartedProgram> started = FindStartedProgram(Shell(script, SW_MINIMIZE));
    QVERIFY(started.has_value());
    const auto* asScript = std::get_if<ScriptProgram>(&started->kind);
    QVERIFY(asScript != nullptr);
    QCOMPARE(asScript->leadingWords, std::size_t(leadingWords));
    if (program.isEmpty()) {
        QVERIFY(!asScript->interpreter.has_value());
        return;
    }
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(program).constData(), &st), 0);
    QVERIFY(asScript->interpreter.has_value());
    QCOMPARE(asScript->interpreter->device, st.st_dev);
    QCOMPARE(asScript->interpreter->inode, st.st_ino);
}

void TestProgramStart::startsDetached()
{
    qputenv("QUILLBAR_FAKE_VB_MS", "60000");
    const int16_t handle = Shell(m_fakeVb.program() + QStringLiteral(" /M X.MAK"), SW_MINIMIZE);
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
    const std::optional<StartedProgram> started = FindStartedProgram(handle);
    QVERIFY(started && started->pid > 0); // a signal to pid 0 would end the test itself
    const pid_t pid = started->pid;
    // Told apart from a later process given its pid by the start time the kernel gives it.
    QCOMPARE(started->startTime, ProcessStartTicks(pid));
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


void TestProgramStart::loaderFilesIncludeTheSystemWines()
{
    // Debian's wine is a script that hands over to /usr/lib/wine/wine: whatever launcher starts a
    // program, that folder's loader runs it.
    const QByteArray systemLoader = "/usr/lib/wine/wine";
    const std::optional<FileIdentity> identity = IdentityOfFile(systemLoader.constData());
    if (!identity)
        QSKIP("no Wine loader in /usr/lib/wine on this machine");
    const std::vector<FileIdentity> loaders =
        WineLoaderFiles(m_fakeVb.installWine(QStringLiteral("other-wine")) + QStringLiteral("/wine"));
    QVERIFY(std::find(loaders.begin(), loaders.end(), *identity) != loaders.end());
}

QTEST_GUILESS_MAIN(TestProgramStart)
void TestProgramStart::anUnsetOrEmptyWinePrefixIsTheOneInHome_data()
{
    QTest::addColumn<bool>("setEmpty");
    QTest::newRow("unset") << false;
    QTest::newRow("empty") << true;
}

// As Wine does, an empty WINEPREFIX is no prefix: the program is looked for in ~/.wine, where an
// empty path would look in the working folder.
void TestProgramStart::anUnsetOrEmptyWinePrefixIsTheOneInHome()
{
    QFETCH(bool, setEmpty);
    const QString home = m_fakeVb.dir() + QStringLiteral("/home-") + QString::fromLatin1(QTest::currentDataTag());
    const WinePrefixFixture homePrefix(home + QStringLiteral("/.wine")); // WINEPREFIX is put back after
    homePrefix.write(QStringLiteral("VB/HOME.EXE"), "MZ");
    const QByteArray oldHome = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&oldHome] { qputenv("HOME", oldHome); });
    qputenv("HOME", QFile::encodeName(home));
    if (setEmpty)
        qputenv("WINEPREFIX", "");
    else
        qunsetenv("WINEPREFIX");
    QCOMPARE(qEnvironmentVariableIsSet("WINEPREFIX"), setEmpty);

    QCOMPARE(WinePrefix(), home + QStringLiteral("/.wine"));
    QVERIFY(Shell(QStringLiteral("C:\\VB\\HOME.EXE /M A.MAK"), SW_SHOWNORMAL) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fakeVb.invocations().size(), 1, 10000);
    QCOMPARE(m_fakeVb.invocations().constFirst().value(0), QStringLiteral("C:\\VB\\HOME.EXE"));
}

#include "test_program_start.moc"
