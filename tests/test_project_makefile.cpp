#include "project_makefile/build_outcome.h"
#include "project_makefile/makefile_executable.h"
#include "project_makefile/makefile_name.h"

#include "support/wine_prefix_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(BuildOutcome)

namespace {
// A makefile as Visual Basic 3 saves it, around the lines a row puts in.
QByteArray makefileText(const QByteArray& keys, const QByteArray& lineEnd = "\r\n")
{
    return "TOOL.FRM" + lineEnd + "CONSTANT.TXT" + lineEnd + "ProjWinSize=152,402,248,215" + lineEnd + keys
        + "IconForm=\"Form1\"" + lineEnd;
}

// Sets a file's time of last write to the given seconds from now.
bool setModified(const QString& path, qint64 secondsFromNow)
{
    const struct timeval when[2] = {{time(nullptr) + secondsFromNow, 0}, {time(nullptr) + secondsFromNow, 0}};
    return ::utimes(QFile::encodeName(path).constData(), when) == 0;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

class TestProjectMakefile final : public QObject {
    Q_OBJECT

private slots:
    void readsKeys_data();
    void readsKeys();
    void findsTheExecutable_data();
    void findsTheExecutable();
    void makefilesThatCannotBeRead_data();
    void makefilesThatCannotBeRead();
    void knowsAMissingMakefile_data();
    void knowsAMissingMakefile();
    void outcomeFromFileTimes_data();
    void outcomeFromFileTimes();
    void sentence_data();
    void sentence();

private:
    QTemporaryDir m_root;
    WinePrefixFixture m_prefix{m_root.path() + QStringLiteral("/prefix")};
};

void TestProjectMakefile::readsKeys_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("exeName");
    QTest::addColumn<std::optional<QString>>("path");

    const std::optional<QString> none;
    QTest::newRow("bare name") << makefileText("ExeName=\"TOOL.EXE\"\r\n") << std::optional<QString>("TOOL.EXE")
                               << none;
    QTest::newRow("full Windows path") << makefileText("ExeName=\"C:\\OUT\\TOOL.EXE\"\r\n")
                                       << std::optional<QString>("C:\\OUT\\TOOL.EXE") << none;
    QTest::newRow("a Path line") << makefileText("ExeName=\"TOOL.EXE\"\r\nPath=\"C:\\WORK\"\r\n")
                                 << std::optional<QString>("TOOL.EXE") << std::optional<QString>("C:\\WORK");
    QTest::newRow("blanks around key and value, one pair of quotes")
        << makefileText(" \tExeName \t= \t\"\"TOOL.EXE\"\" \t\r\n") << std::optional<QString>("\"TOOL.EXE\"") << none;
    QTest::newRow("blanks inside the quotes stay") << makefileText("ExeName=\" MY TOOL.EXE \"\r\n")
                                                   << std::optional<QString>(" MY TOOL.EXE ") << none;
    QTest::newRow("no quotes") << makefileText("ExeName=TOOL.EXE\r\n") << std::optional<QString>("TOOL.EXE") << none;
    QTest::newRow("lower-case keys") << makefileText("exename=\"TOOL.EXE\"\r\npath=\"C:\\WORK\"\r\n")
                                     << std::optional<QString>("TOOL.EXE") << std::optional<QString>("C:\\WORK");
    QTest::newRow("Windows-1252 bytes") << makefileText("ExeName=\"CAF\xc9\x80.EXE\"\r\n")
                                        << std::optional<QString>(QStringLiteral("CAF\u00c9\u20ac.EXE")) << none;
    QTest::newRow("LF lines") << makefileText("ExeName=\"TOOL.EXE\"\nPath=\"C:\\WORK\"\n", "\n")
                              << std::optional<QString>("TOOL.EXE") << std::optional<QString>("C:\\WORK");
    QTest::newRow("last line without its end") << QByteArray("TOOL.FRM\r\nExeName=\"TOOL.EXE\"")
                                               << std::optional<QString>("TOOL.EXE") << none;
    QTest::newRow("no ExeName") << makefileText("Title=\"Tool\"\r\n") << none << none;
    QTest::newRow("empty ExeName") << makefileText("ExeName=\r\n") << std::optional<QString>("") << none;
    QTest::newRow("the first of two lines counts")
        << makefileText("ExeName=\"FIRST.EXE\"\r\nExeName=\"SECOND.EXE\"\r\n") << std::optional<QString>("FIRST.EXE")
        << none;
    QTest::newRow("a key that only begins with ExeName") << makefileText("ExeNameOld=\"OLD.EXE\"\r\n") << none
                                                         << none;
    QTest::newRow("a module file named like a key") << QByteArray("EXENAME.FRM\r\nPATH.BAS\r\n") << none << none;
    QTest::newRow("empty file") << QByteArray() << none << none;
}

void TestProjectMakefile::readsKeys()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, exeName);
    QFETCH(std::optional<QString>, path);

    const MakefileKeys keys = ReadMakefileKeys(bytes);
    QCOMPARE(keys.exeName, exeName);
    QCOMPARE(keys.path, path);
}

void TestProjectMakefile::findsTheExecutable_data()
{
    QTest::addColumn<QString>("makefile"); // %c: drive_c, %r: the test's folder
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("present"); // files made beforehand, relative to %r
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");

    QTest::newRow("bare name, Windows makefile")
        << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"TOOL.EXE\"\r\n") << QStringList() << "C:\\WORK\\TOOL.EXE"
        << "%c/WORK/TOOL.EXE";
    QTest::newRow("bare name found whatever its case")
        << "c:\\work\\tool.mak" << QByteArray("ExeName=\"TOOL.EXE\"\r\n")
        << QStringList{"prefix/drive_c/WORK/tool.exe"} << "c:\\work\\TOOL.EXE" << "%c/WORK/tool.exe";
    QTest::newRow("full Windows path") << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"C:\\OUT\\BIN\\TOOL.EXE\"\r\n")
                                       << QStringList() << "C:\\OUT\\BIN\\TOOL.EXE" << "%c/OUT/BIN/TOOL.EXE";
    QTest::newRow("full path on a drive the prefix lacks")
        << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"Q:\\OUT\\TOOL.EXE\"\r\n") << QStringList()
        << "Q:\\OUT\\TOOL.EXE" << "";
    QTest::newRow("a Path line") << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"TOOL.EXE\"\r\nPath=\"C:\\BUILD\"\r\n")
                                 << QStringList() << "C:\\BUILD\\TOOL.EXE" << "%c/BUILD/TOOL.EXE";
    QTest::newRow("a Path line after ExeName, with a trailing backslash")
        << "C:\\WORK\\TOOL.MAK" << QByteArray("Path=\"C:\\BUILD\\\"\r\nExeName=\"TOOL.EXE\"\r\n") << QStringList()
        << "C:\\BUILD\\TOOL.EXE" << "%c/BUILD/TOOL.EXE";
    QTest::newRow("a full ExeName wins over Path")
        << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"C:\\OUT\\TOOL.EXE\"\r\nPath=\"C:\\BUILD\"\r\n")
        << QStringList() << "C:\\OUT\\TOOL.EXE" << "%c/OUT/TOOL.EXE";
    QTest::newRow("a rooted name starts at the makefile's drive")
        << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"\\OUT\\TOOL.EXE\"\r\n") << QStringList()
        << "C:\\OUT\\TOOL.EXE" << "%c/OUT/TOOL.EXE";
    QTest::newRow("a relative name goes on from the folder")
        << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"BIN\\TOOL.EXE\"\r\n") << QStringList()
        << "C:\\WORK\\BIN\\TOOL.EXE" << "%c/WORK/BIN/TOOL.EXE";
    QTest::newRow("makefile at a drive's root") << "C:\\TOOL.MAK" << QByteArray("ExeName=\"TOOL.EXE\"\r\n")
                                                << QStringList() << "C:\\TOOL.EXE" << "%c/TOOL.EXE";
    QTest::newRow("quoted project text with blanks")
        << " \"C:\\WORK\\TOOL.MAK\" " << QByteArray("ExeName=\"TOOL.EXE\"\r\n") << QStringList()
        << "C:\\WORK\\TOOL.EXE" << "%c/WORK/TOOL.EXE";
    QTest::newRow("bare name, Linux makefile") << "%r/linux/TOOL.MAK" << QByteArray("ExeName=\"TOOL.EXE\"\r\n")
                                               << QStringList() << "%r/linux/TOOL.EXE" << "%r/linux/TOOL.EXE";
    QTest::newRow("Linux makefile, name found whatever its case, as Wine finds it")
        << "%r/linux/TOOL.MAK" << QByteArray("ExeName=\"BIN\\TOOL.EXE\"\r\n")
        << QStringList{"linux/bin/Tool.exe"} << "%r/linux/BIN/TOOL.EXE" << "%r/linux/bin/Tool.exe";
    QTest::newRow("Linux makefile, Windows Path line")
        << "%r/linux/TOOL.MAK" << QByteArray("ExeName=\"TOOL.EXE\"\r\nPath=\"C:\\BUILD\"\r\n") << QStringList()
        << "C:\\BUILD\\TOOL.EXE" << "%c/BUILD/TOOL.EXE";
    QTest::newRow("no ExeName") << "C:\\WORK\\TOOL.MAK" << QByteArray("Title=\"Tool\"\r\n") << QStringList() << ""
                                << "";
    QTest::newRow("an empty ExeName") << "C:\\WORK\\TOOL.MAK" << QByteArray("ExeName=\"\"\r\n") << QStringList() << ""
                                      << "";
}

void TestProjectMakefile::findsTheExecutable()
{
    QFETCH(QString, makefile);
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, present);
    QFETCH(QString, path);
    QFETCH(QString, file);

    const auto placed = [this](QString text) {
        return text.replace(QStringLiteral("%c"), m_prefix.driveC()).replace(QStringLiteral("%r"), m_root.path());
    };
    QDir(m_prefix.driveC()).removeRecursively();
    QDir(m_root.path() + QStringLiteral("/linux")).removeRecursively();
    QVERIFY(QDir().mkpath(m_prefix.driveC() + QStringLiteral("/WORK")));
    QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/linux")));
    QVERIFY(writeBytes(m_prefix.driveC() + QStringLiteral("/WORK/TOOL.MAK"), makefileText(keys)));
    QVERIFY(writeBytes(m_prefix.driveC() + QStringLiteral("/TOOL.MAK"), makefileText(keys)));
    QVERIFY(writeBytes(m_root.path() + QStringLiteral("/linux/TOOL.MAK"), makefileText(keys)));
    for (const QString& name : present) {
        QVERIFY(QDir().mkpath(QFileInfo(m_root.path() + u'/' + name).path()));
        QVERIFY(writeBytes(m_root.path() + u'/' + name, "MZ"));
    }

    const MakefileExecutable executable = ExecutableOfMakefile(placed(makefile));
    QCOMPARE(executable.path, placed(path));
    QCOMPARE(executable.file, placed(file));
}

void TestProjectMakefile::makefilesThatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a named pipe, which would wait for a writer") << "fifo";
    QTest::newRow("a file whose read fails") << "read fails";
    QTest::newRow("a file that may not be read") << "no permission";
    QTest::newRow("not there") << "missing";
    QTest::newRow("a relative name") << "relative";
    QTest::newRow("a drive the prefix lacks") << "no drive";
}

// Each is an executable whose outcome is unknown, never a wait or a guess.
void TestProjectMakefile::makefilesThatCannotBeRead()
{
    QFETCH(QString, kind);

    QString makefile = m_root.path() + QStringLiteral("/odd/TOOL.MAK");
    QDir(m_root.path() + QStringLiteral("/odd")).removeRecursively();
    QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/odd")));
    if (kind == u"folder") {
        QVERIFY(QDir().mkpath(makefile));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(makefile).constData(), 0644), 0);
    } else if (kind == u"no permission") {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        QVERIFY(writeBytes(makefile, makefileText("ExeName=\"TOOL.EXE\"\r\n")));
        QVERIFY(QFile::setPermissions(makefile, QFile::WriteOwner));
    } else if (kind == u"read fails") {
        makefile = QStringLiteral("/proc/self/mem"); // a plain file to stat, whose first page reads EIO
    } else if (kind == u"relative") {
        QVERIFY(writeBytes(makefile, makefileText("ExeName=\"TOOL.EXE\"\r\n")));
        makefile = QStringLiteral("TOOL.MAK");
        QVERIFY(QDir::setCurrent(m_root.path() + QStringLiteral("/odd")));
    } else if (kind == u"no drive") {
        makefile = QStringLiteral("Q:\\WORK\\TOOL.MAK");
    }

    // On a thread of its own, so that a reading that waits on the pipe fails the test rather than
    // hanging it: the pipe is then given a writer, which lets the reading end.
    auto reading = std::async(std::launch::async, [&makefile] { return ExecutableOfMakefile(makefile); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int writer = ::open(QFile::encodeName(makefile).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        reading.wait();
        QFAIL("reading the makefile waited");
    }
    const MakefileExecutable executable = reading.get();
    QDir::setCurrent(m_root.path());
    QCOMPARE(executable.path, QString());
    QCOMPARE(executable.file, QString());
    const BuildOutcomeWatch watch(makefile);
    QCOMPARE(watch.outcome(), BuildOutcome::Unknown);
}

void TestProjectMakefile::knowsAMissingMakefile_data()
{
    QTest::addColumn<QString>("projectText"); // %c: drive_c, %r: the test's folder
    QTest::addColumn<bool>("missing");

    QTest::newRow("Linux path, there") << "%r/there/TOOL.MAK" << false;
    QTest::newRow("Linux path, not there") << "%r/there/GONE.MAK" << true;
    QTest::newRow("Linux path in a folder that is not there") << "%r/gone/TOOL.MAK" << true;
    QTest::newRow("Linux path, another case is another file") << "%r/there/tool.mak" << true;
    QTest::newRow("Linux path, a link that leads nowhere") << "%r/there/DANGLING.MAK" << true;
    QTest::newRow("Linux path, quoted with blanks around") << "  \"%r/there/TOOL.MAK\" " << false;
    QTest::newRow("Linux path, quoted, not there") << "\"%r/there/GONE.MAK\"" << true;
    QTest::newRow("Windows path, there") << "C:\\WORK\\TOOL.MAK" << false;
    QTest::newRow("Windows path, there in another case") << "c:\\work/tool.mak" << false;
    QTest::newRow("Windows path, not there") << "C:\\WORK\\GONE.MAK" << true;
    QTest::newRow("Windows path, folder not there") << "C:\\GONE\\TOOL.MAK" << true;
    QTest::newRow("Windows path, a drive the prefix lacks") << "Q:\\WORK\\TOOL.MAK" << false;
    QTest::newRow("a relative name") << "GONE.MAK" << false;
    QTest::newRow("a drive without a backslash") << "C:GONE.MAK" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
}

void TestProjectMakefile::knowsAMissingMakefile()
{
    QFETCH(QString, projectText);
    QFETCH(bool, missing);

    QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/there")));
    QVERIFY(writeBytes(m_root.path() + QStringLiteral("/there/TOOL.MAK"), makefileText("")));
    QFile::link(m_root.path() + QStringLiteral("/there/NOWHERE.MAK"), m_root.path() + QStringLiteral("/there/DANGLING.MAK"));
    QVERIFY(QDir().mkpath(m_prefix.driveC() + QStringLiteral("/WORK")));
    QVERIFY(writeBytes(m_prefix.driveC() + QStringLiteral("/WORK/TOOL.MAK"), makefileText("")));

    QCOMPARE(MakefileKnownMissing(projectText.replace(QStringLiteral("%r"), m_root.path())), missing);
}

void TestProjectMakefile::outcomeFromFileTimes_data()
{
    QTest::addColumn<std::optional<qint64>>("atStart"); // the executable before the build: its age in seconds
    QTest::addColumn<QString>("during");                // what happens to it meanwhile
    QTest::addColumn<BuildOutcome>("outcome");

    const std::optional<qint64> absent;
    QTest::newRow("written during the build") << std::optional<qint64>(-3600) << "write now" << BuildOutcome::Made;
    QTest::newRow("older: left as it was") << std::optional<qint64>(-3600) << "" << BuildOutcome::NotMade;
    QTest::newRow("missing before and after") << absent << "" << BuildOutcome::NotMade;
    QTest::newRow("removed during the build") << std::optional<qint64>(-3600) << "remove" << BuildOutcome::NotMade;
    QTest::newRow("appeared") << absent << "write now" << BuildOutcome::Made;
    QTest::newRow("replaced by a new file of the same size")
        << std::optional<qint64>(-3600) << "replace, same size and time" << BuildOutcome::Made;
    QTest::newRow("rewritten in place, same size, a moment later")
        << std::optional<qint64>(-3600) << "rewrite, same size, 1 ns on" << BuildOutcome::Made;
    // A clock that was set back before the build: an old file dated ahead of the clock is no
    // build's work as long as it is unchanged.
    QTest::newRow("clock stepped back: an old file ahead of the clock, untouched")
        << std::optional<qint64>(3600) << "" << BuildOutcome::NotMade;
    QTest::newRow("clock stepped back: an old file ahead of the clock, only read")
        << std::optional<qint64>(3600) << "read" << BuildOutcome::NotMade;
    // ... and during the build: the file written is dated before the build's start.
    QTest::newRow("clock stepped back during the build: written, dated before the start")
        << std::optional<qint64>(-60) << "write, dated an hour back" << BuildOutcome::Made;
    // Wine writes a new file under the name as the makefile gives it, and finds an old one whatever
    // its case.
    QTest::newRow("appeared under a name in another case") << absent << "write tool.exe" << BuildOutcome::Made;
    QTest::newRow("written under a name in another case")
        << std::optional<qint64>(-3600) << "write tool.exe, the old one gone" << BuildOutcome::Made;
    QTest::newRow("only its permissions changed") << std::optional<qint64>(-3600) << "chmod" << BuildOutcome::NotMade;
}

void TestProjectMakefile::outcomeFromFileTimes()
{
    QFETCH(std::optional<qint64>, atStart);
    QFETCH(QString, during);
    QFETCH(BuildOutcome, outcome);

    const QString folder = m_prefix.driveC() + QStringLiteral("/TIMES");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + QStringLiteral("/TOOL.MAK"), makefileText("ExeName=\"TOOL.EXE\"\r\n")));
    const QString exe = folder + QStringLiteral("/TOOL.EXE");
    if (atStart) {
        QVERIFY(writeBytes(exe, "MZ old"));
        QVERIFY(setModified(exe, *atStart));
    }

    const BuildOutcomeWatch watch(QStringLiteral("C:\\TIMES\\TOOL.MAK"));
    QCOMPARE(watch.executable().file, exe);
    const struct stat before = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(exe).constData(), &st);
        return st;
    }();
    if (during == u"write now") {
        QVERIFY(writeBytes(exe, "MZ new build"));
    } else if (during == u"remove") {
        QVERIFY(QFile::remove(exe));
    } else if (during == u"replace, same size and time") {
        QVERIFY(writeBytes(exe + QStringLiteral(".new"), "MZ new"));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(exe + QStringLiteral(".new")).constData(), times, 0), 0);
        QVERIFY(::rename(QFile::encodeName(exe + QStringLiteral(".new")).constData(),
                         QFile::encodeName(exe).constData()) == 0);
    } else if (during == u"rewrite, same size, 1 ns on") {
        QVERIFY(writeBytes(exe, "MZ new"));
        struct timespec later = before.st_mtim;
        later.tv_nsec = (later.tv_nsec + 1) % 1'000'000'000;
        const struct timespec times[2] = {before.st_atim, later};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(exe).constData(), times, 0), 0);
    } else if (during == u"read") {
        QFile file(exe);
        QVERIFY(file.open(QIODevice::ReadOnly));
        file.readAll();
    } else if (during == u"write, dated an hour back") {
        QVERIFY(writeBytes(exe, "MZ new build"));
        QVERIFY(setModified(exe, -3600));
    } else if (during == u"write tool.exe") {
        QVERIFY(writeBytes(folder + QStringLiteral("/tool.exe"), "MZ new build"));
    } else if (during == u"write tool.exe, the old one gone") {
        QVERIFY(QFile::remove(exe));
        QVERIFY(writeBytes(folder + QStringLiteral("/tool.exe"), "MZ new build"));
    } else if (during == u"chmod") {
        QVERIFY(QFile::setPermissions(exe, QFile::ReadOwner));
    }
    QCOMPARE(watch.outcome(), outcome);
}

void TestProjectMakefile::sentence_data()
{
    QTest::addColumn<QString>("projectText");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<BuildOutcome>("outcome");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("made") << "C:\\WORK\\TOOL.MAK" << "C:\\WORK\\TOOL.EXE" << BuildOutcome::Made
                          << "TOOL.MAK: C:\\WORK\\TOOL.EXE was made";
    QTest::newRow("not made") << "C:\\WORK\\TOOL.MAK" << "C:\\WORK\\TOOL.EXE" << BuildOutcome::NotMade
                              << "TOOL.MAK: C:\\WORK\\TOOL.EXE was not made";
    QTest::newRow("unknown, with a path") << "C:\\WORK\\TOOL.MAK" << "Q:\\OUT\\TOOL.EXE" << BuildOutcome::Unknown
                                          << "TOOL.MAK: the build has ended; whether Q:\\OUT\\TOOL.EXE was made is not known";
    QTest::newRow("unknown, no executable") << "C:\\WORK\\TOOL.MAK" << "" << BuildOutcome::Unknown
                                            << "TOOL.MAK: the build has ended; which executable it makes is not known";
    QTest::newRow("Linux makefile, quoted") << " \"/home/you/My Tool/TOOL.MAK\"" << "/home/you/My Tool/TOOL.EXE"
                                            << BuildOutcome::Made << "TOOL.MAK: /home/you/My Tool/TOOL.EXE was made";
    QTest::newRow("a bare makefile name") << "TOOL.MAK" << "" << BuildOutcome::Unknown
                                          << "TOOL.MAK: the build has ended; which executable it makes is not known";
}

void TestProjectMakefile::sentence()
{
    QFETCH(QString, projectText);
    QFETCH(QString, executable);
    QFETCH(BuildOutcome, outcome);
    QFETCH(QString, sentence);

    QCOMPARE(BuildOutcomeSentence(projectText, executable, outcome), sentence);
}

QTEST_GUILESS_MAIN(TestProjectMakefile)
#include "test_project_makefile.moc"
