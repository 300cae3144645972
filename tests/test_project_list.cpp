#include "platform/profile/profile_lock.h"
#include "platform/toolkit/input_box.h"
#include "settings/project_list.h"
#include "settings/settings_file.h"
#include "support/settings_fixture.h"
#include "support/warning_log.h"

#include <QLockFile>
#include <QProcess>
#include <QTest>

namespace {
const QString kQbar = QStringLiteral("QBAR.INI");
// Four recent files fill the recent part of the list completely, so with VBINI=1 the projects
// start at position 4; the remove rows rely on that.
const QByteArray kRecentFiles = "[Visual Basic]\r\nvbpath=C:\\VB\r\nRecentFile1=R1.MAK\r\nRecentFile2=R2.MAK\r\n"
                                "RecentFile3=R3.MAK\r\nRecentFile4=R4.MAK\r\n";

// Count and the number of MAK keys are set separately so that a file can contradict itself:
// projects(0, 3, 1) claims three projects but holds only MAK1. The section stays open at the end,
// so callers can append further [Settings] keys.
QByteArray projects(int vbini, int count, int written)
{
    QByteArray keys = "[Settings]\r\nVBINI=" + QByteArray::number(vbini) + "\r\nCount=" + QByteArray::number(count)
        + "\r\n";
    for (int i = 1; i <= written; ++i)
        keys += "MAK" + QByteArray::number(i) + "=P" + QByteArray::number(i) + ".MAK\r\n";
    return keys;
}

// Both ends are included, so (1, 3) gives P1.MAK to P3.MAK.
QStringList projectNames(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("P%1.MAK").arg(i);
    return names;
}
} // namespace

class ProjectListTest final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Clearing
    // m_asked keeps a prompt recorded by an earlier row from satisfying a later comparison.
    void init()
    {
        m_fixture.reset();
        m_asked.clear();
    }

    void layouts_data()
    {
        QTest::addColumn<QByteArray>("vbIni");
        QTest::addColumn<QByteArray>("qbarIni");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("current");
        const QByteArray twoRecent = "[Visual Basic]\r\nRecentFile1=R1.MAK\r\nRecentFile2=R2.MAK\r\n";

        QTest::newRow("VBINI 1, two recent files")
            << twoRecent << projects(1, 2, 2) << QStringList{"R1.MAK", "R2.MAK", "", "", "P1.MAK", "P2.MAK"}
            << "R1.MAK";
        QTest::newRow("VBINI 1, no VB.INI")
            << QByteArray() << projects(1, 1, 1) << QStringList{"", "", "", "", "P1.MAK"} << "";
        QTest::newRow("VBINI 1, no projects")
            << kRecentFiles << projects(1, 0, 0) << QStringList{"R1.MAK", "R2.MAK", "R3.MAK", "R4.MAK"}
            << "R1.MAK";
        QTest::newRow("VBINI 0, no projects") << kRecentFiles << projects(0, 0, 0) << QStringList() << "";
        QTest::newRow("VBINI 0, three projects")
            << kRecentFiles << projects(0, 3, 3) << projectNames(1, 3) << "P1.MAK";
        QTest::newRow("VBINI 2: no recent files, no current text")
            << kRecentFiles << projects(2, 2, 2) << projectNames(1, 2) << "";
        QTest::newRow("MAK2 missing")
            << QByteArray() << projects(0, 3, 1) + "MAK3=P3.MAK\r\n" << QStringList{"P1.MAK", "", "P3.MAK"}
            << "P1.MAK";
    }
    void layouts()
    {
        QFETCH(QByteArray, vbIni);
        QFETCH(QByteArray, qbarIni);
        QFETCH(QStringList, entries);
        QFETCH(QString, current);
        if (!vbIni.isEmpty())
            m_sandbox.write("VB.INI", vbIni);
        m_sandbox.write(kQbar, qbarIni);
        m_list.insert({QStringLiteral("stale")}, 0);
        m_list.setCurrentText(QStringLiteral("typed"));
        LoadSettings();
        QCOMPARE(m_list.entries(), entries);
        QCOMPARE(m_list.currentText(), current);
    }

    void addProject_data()
    {
        QTest::addColumn<QString>("vbPath");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("acceptFirstText");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("storedText");

        // Cancel is represented by an empty answer, which is also what the responder returns for
        // it.
        QTest::newRow("Cancel") << "C:\\VB" << "" << false << false << "";
        QTest::newRow("two characters") << "C:\\VB" << "ab" << false << false << "";
        // Together with the next row this fixes the limit: three characters are refused, four are
        // taken.
        QTest::newRow("three characters are too few") << "C:\\VB" << "a.m" << false << false << "";
        QTest::newRow("abcd") << "C:\\VB" << "abcd" << false << true << "abcd";
        // The length is judged before blanks are trimmed, so four blanks pass and are stored as an
        // empty project that still raises Count to 3.
        QTest::newRow("four blanks") << "C:\\VB" << "    " << false << true << "";
        QTest::newRow("blanks around") << "C:\\VB" << "  X.MAK  " << false << true << "X.MAK";
        // Only the blanks outside the quotes go; the quotes themselves must come back from both
        // the file and the list.
        QTest::newRow("in double quotes")
            << "C:\\VB" << " \"D:\\MY VB\\X.MAK\" " << false << true << "\"D:\\MY VB\\X.MAK\"";
        QTest::newRow("in single quotes") << "C:\\VB" << "'X Y.MAK'" << false << true << "'X Y.MAK'";
        // The box first offers vbpath plus a backslash, here C:\VB\, which is long enough to be
        // stored unedited.
        QTest::newRow("first text accepted") << "C:\\VB" << "" << true << true << "C:\\VB\\";
        // Without a vbpath the offered text is a single backslash, too short to be taken.
        QTest::newRow("lone backslash dropped") << "" << "" << true << false << "";
    }
    void addProject()
    {
        QFETCH(QString, vbPath);
        QFETCH(QString, answer);
        QFETCH(bool, acceptFirstText);
        QFETCH(bool, taken);
        QFETCH(QString, storedText);
        if (!vbPath.isEmpty())
            m_sandbox.write("VB.INI", "[Visual Basic]\r\nvbpath=" + vbPath.toLatin1() + "\r\n");
        m_sandbox.write(kQbar, projects(0, 2, 2));
        LoadSettings();
        // Read after loading, so the comparison below covers only what AddProject does to the
        // file.
        const QByteArray before = m_sandbox.read(kQbar);
        m_list.setCurrentText(QStringLiteral("typed"));
        // No value makes the responder return the first text it was offered. The result must stay
        // in scope across AddProject, since the override ends with it.
        const auto answers = answerWith(acceptFirstText ? std::optional<QString>() : answer);

        AddProject();

        QCOMPARE(m_asked, (QStringList{"Enter the name of the .MAK file for the project", "Enter Project Name",
                                       vbPath + u'\\'}));
        // Whether or not the answer is taken, the typed text gives way to the first entry.
        QCOMPARE(m_list.currentText(), QStringLiteral("P1.MAK"));
        if (!taken) {
            QCOMPARE(m_sandbox.read(kQbar), before);
            QCOMPARE(m_list.entries(), projectNames(1, 2));
            return;
        }
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("3"));
        QCOMPARE(SettingsFixture::stored("MAK3"), storedText);
        QCOMPARE(State().Count, 3);
        QCOMPARE(m_list.entries(), projectNames(1, 2) << storedText);
    }

    // The list shows at most 100 projects, yet one more can be stored: the file's Count becomes
    // 101 while State().Count and the entries stay at 100.
    void addAtTheLimit()
    {
        m_sandbox.write(kQbar, projects(0, 100, 100));
        LoadSettings();
        const auto answers = answerWith(QStringLiteral("NEW.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("101"));
        QCOMPARE(SettingsFixture::stored("MAK101"), QStringLiteral("NEW.MAK"));
        QCOMPARE(State().Count, 100);
        QCOMPARE(m_list.entries(), projectNames(1, 100));

        // Made while the first override is still alive, so the newer one has to win. The second
        // project reuses MAK101 instead of moving on to MAK102.
        const auto secondAnswers = answerWith(QStringLiteral("SECOND.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("101"));
        QCOMPARE(SettingsFixture::stored("MAK101"), QStringLiteral("SECOND.MAK"));
    }

    void addSeveral_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("hidden"); // MAK101, or "<missing>"
        const QString a = QStringLiteral("/w/A.MAK");
        const QString b = QStringLiteral("/w/B.MAK");
        const QString c = QStringLiteral("/w/C.MAK");
        // Unlike AddProject, adding by names leaves the last project added as the current text.
        QTest::newRow("one") << 2 << QStringList{a} << "3" << (projectNames(1, 2) << a) << a << "<missing>";
        QTest::newRow("three") << 2 << QStringList{a, b, c} << "5" << (projectNames(1, 2) << a << b << c) << c
                               << "<missing>";
        // The three-character "/ab" is skipped without stopping the rest, so Count goes from 2 to
        // 4.
        QTest::newRow("a short name among them")
            << 2 << QStringList{a, "/ab", b} << "4" << (projectNames(1, 2) << a << b) << b << "<missing>";
        // With nothing long enough to add, the current text stays as loaded and the file is left
        // byte for byte as it was.
        QTest::newRow("only short names") << 2 << QStringList{"/ab", "/c"} << "2" << projectNames(1, 2) << "P1.MAK"
                                          << "<missing>";
        // As Add does at 100: every further one goes to the 101st entry, never shown.
        QTest::newRow("reaching the cap") << 99 << QStringList{a, b, c} << "101" << (projectNames(1, 99) << a) << c
                                          << c;
    }
    void addSeveral()
    {
        QFETCH(int, stored);
        QFETCH(QStringList, names);
        QFETCH(QString, count);
        QFETCH(QStringList, entries);
        QFETCH(QString, current);
        QFETCH(QString, hidden);
        m_sandbox.write(kQbar, projects(0, stored, stored));
        LoadSettings();
        const QByteArray before = m_sandbox.read(kQbar);
        AddProjects(names);
        QCOMPARE(SettingsFixture::stored("Count"), count);
        QCOMPARE(m_list.entries(), entries);
        QCOMPARE(m_list.currentText(), current);
        // In the cap row, 99 projects are stored: A.MAK becomes number 100, B.MAK goes to MAK101
        // and C.MAK replaces it there. The current text is then C.MAK although the list ends with
        // A.MAK.
        QCOMPARE(SettingsFixture::stored("MAK101"), hidden);
        if (count.toInt() == stored)
            QCOMPARE(m_sandbox.read(kQbar), before);
    }

    void remove_data()
    {
        QTest::addColumn<int>("vbini");
        QTest::addColumn<QByteArray>("changedSince"); // QBAR.INI as another instance left it, or empty
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<bool>("asLoaded"); // the changed file is the one loaded, not a later one
        const QByteArray unchanged;
        QTest::newRow("first") << 0 << unchanged << 0 << QStringList{"P2.MAK", "P3.MAK"} << false;
        QTest::newRow("middle") << 0 << unchanged << 1 << QStringList{"P1.MAK", "P3.MAK"} << false;
        QTest::newRow("last") << 0 << unchanged << 2 << QStringList{"P1.MAK", "P2.MAK"} << false;
        QTest::newRow("first project after the recent files")
            << 1 << unchanged << 4 << QStringList{"P2.MAK", "P3.MAK"} << false;
        QTest::newRow("a recent file stays") << 1 << unchanged << 1 << projectNames(1, 3) << false;
        QTest::newRow("past the end") << 0 << unchanged << 3 << projectNames(1, 3) << false;
        QTest::newRow("another instance added one since")
            << 0 << QByteArray("other") << 1 << QStringList{"P1.MAK", "P3.MAK", "X.MAK"} << false;
        QTest::newRow("moved up since: found by its text")
            << 0 << QByteArray("[Settings]\r\nCount=2\r\nMAK1=P2.MAK\r\nMAK2=P3.MAK\r\n") << 2
            << QStringList{"P2.MAK"} << false;
        QTest::newRow("gone since: nothing removed")
            << 0 << QByteArray("[Settings]\r\nCount=2\r\nMAK1=P1.MAK\r\nMAK2=P2.MAK\r\n") << 2
            << projectNames(1, 2) << false;
        QTest::newRow("moved since, its text twice: the first copy")
            << 0 << QByteArray("[Settings]\r\nCount=4\r\nMAK1=X.MAK\r\nMAK2=P3.MAK\r\nMAK3=P2.MAK\r\nMAK4=P3.MAK\r\n") << 2
            << QStringList{"X.MAK", "P2.MAK", "P3.MAK"} << false;
        QTest::newRow("the same text twice: the one picked")
            << 0 << QByteArray("[Settings]\r\nCount=3\r\nMAK1=P3.MAK\r\nMAK2=P2.MAK\r\nMAK3=P3.MAK\r\n") << 2
            << QStringList{"P3.MAK", "P2.MAK"} << true;
    }
    void remove()
    {
        QFETCH(int, vbini);
        QFETCH(QByteArray, changedSince);
        QFETCH(int, position);
        QFETCH(QStringList, projects);
        QFETCH(bool, asLoaded);
        m_sandbox.write("VB.INI", kRecentFiles);
        m_sandbox.write(kQbar, asLoaded ? changedSince : ::projects(vbini, 3, 3));
        LoadSettings();
        if (changedSince == "other")
            QCOMPARE(runOtherInstance({"X.MAK"}), 0);
        else if (!asLoaded && !changedSince.isEmpty())
            m_sandbox.write(kQbar, changedSince);
        const QByteArray before = m_sandbox.read(kQbar);
        const int storedBefore = SettingsFixture::stored("Count").toInt();
        const QStringList recent = m_list.entries().first(vbini == 1 ? 4 : 0);

        RemoveProject(position);

        QCOMPARE(SettingsFixture::stored("Count"), QString::number(projects.size()));
        QCOMPARE(m_list.entries(), recent + projects);
        if (projects.size() == storedBefore) {
            QCOMPARE(m_sandbox.read(kQbar), before);
            return;
        }
        for (int i = 1; i <= projects.size(); ++i)
            QCOMPARE(SettingsFixture::stored(QStringLiteral("MAK%1").arg(i)), projects[i - 1]);
        // Deleted, not left empty beyond "Count".
        QVERIFY(!m_sandbox.read(kQbar).contains("MAK" + QByteArray::number(storedBefore) + '='));
    }

    // What Add, a remove and OK only keep or move comes back byte for byte, whatever a read of it
    // would deliver (at most 124 characters, one pair of quotes off).
    void valuesKeptWhole_data()
    {
        QTest::addColumn<int>("unicode"); // 0: the bytes as they are; 2: the file in UTF-16 LE
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("operation");
        const std::pair<const char*, QByteArray> values[] = {
            {"208 characters", "/home/you/" + QByteArray(194, 'p') + "/LONG.MAK"},
            {"4,054 characters", "/home/you/" + QByteArray(4040, 'd') + "/LONG.MAK"},
            {"blanks inside double quotes", "\"C.MAK  \""},
            {"blanks inside single quotes", "'  D.MAK'"},
            {"Windows-1252", "C:\\M\xFCller\\\x80.MAK"},
        };
        for (const QString operation : {"Add", "remove", "OK"}) {
            for (const auto& [name, value] : values)
                QTest::addRow("%s, %s", qPrintable(operation), name) << 0 << value << operation;
            QTest::addRow("%s, UTF-16", qPrintable(operation))
                << 2 << QStringLiteral("C:\\\u65e5\u672c\\\U0001F600 ").toUtf8() + QByteArray(130, 'u') + "\"\"" << operation;
        }
    }
    void valuesKeptWhole()
    {
        QFETCH(int, unicode);
        QFETCH(QByteArray, value);
        QFETCH(QString, operation);
        const auto inFile = [unicode](const QByteArray& text) {
            if (!unicode)
                return text;
            QByteArray out("\xFF\xFE");
            for (const QChar c : QString::fromUtf8(text))
                out += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
            return out;
        };
        const auto storedAs = [this, unicode](const QByteArray& key) {
            QByteArray file = m_sandbox.read(kQbar);
            if (unicode)
                file = QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + 2), (file.size() - 2) / 2).toUtf8();
            const qsizetype at = file.indexOf("\n" + key + '=');
            if (at < 0)
                return QByteArray("<missing>");
            const qsizetype begin = at + key.size() + 2;
            return file.sliced(begin, file.indexOf('\r', begin) - begin);
        };
        m_sandbox.write(kQbar, inFile("[Settings]\r\nEXELevel=1\r\nCount=3\r\nMAK1=P1.MAK\r\nMAK2=" + value + "\r\nMAK3="
                                      + value + "\r\nOption1=" + value + "\r\nOption2=" + value + "\r\n"));
        LoadSettings();
        if (operation == u"Add") {
            const auto answers = answerWith(QStringLiteral("X.MAK"));
            AddProject();
            QCOMPARE(storedAs("MAK4"), QByteArray("X.MAK"));
        } else if (operation == u"remove") {
            RemoveProject(0);
            QCOMPARE(storedAs("MAK3"), QByteArray("<missing>"));
        } else {
            State().Minimize = 1; // so that the save changes the file
            SaveSettings();
        }
        QCOMPARE(storedAs("Minimize"), operation == u"OK" ? QByteArray("1") : QByteArray("0"));
        const int first = operation == u"remove" ? 1 : 2;
        QCOMPARE(storedAs("MAK" + QByteArray::number(first)), value);
        QCOMPARE(storedAs("MAK" + QByteArray::number(first + 1)), value);
        QCOMPARE(storedAs("Option1"), value);
        QCOMPARE(storedAs("Option2"), value);
    }

    // Adding a project also saves the option paths as edited in the dialog, with blanks around
    // them trimmed.
    void addStoresEditedDialogPath()
    {
        m_sandbox.write(kQbar, projects(0, 1, 1) + "Option1=C:\\VB\\VB.EXE\r\nOption2=D:\\VB\\VB.EXE\r\n");
        m_fixture.link([](int n) { return n == 2 ? QStringLiteral(" F:\\EDITED\\VB.EXE ") : QString(); });
        LoadSettings();
        const auto answers = answerWith(QStringLiteral("X.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Option2"), QStringLiteral("F:\\EDITED\\VB.EXE"));
        QCOMPARE(SettingsFixture::stored("MAK2"), QStringLiteral("X.MAK"));
    }

    // A negative Count is treated as zero: from -2 the next project becomes MAK1 and Count becomes
    // 1, not -1.
    void addAfterNegativeCount()
    {
        m_sandbox.write(kQbar, projects(0, -2, 0));
        LoadSettings();
        const auto answers = answerWith(QStringLiteral("X.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("1"));
        QCOMPARE(SettingsFixture::stored("MAK1"), QStringLiteral("X.MAK"));
        QCOMPARE(m_list.entries(), QStringList{"X.MAK"});
    }

    void countComesFromTheFile_data()
    {
        QTest::addColumn<bool>("otherInstanceAdds");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("entries");
        // Another instance, a real second process, adds X.MAK after this one has loaded...
        QTest::newRow("other's project, then Add")
            << true << "Y.MAK" << (projectNames(1, 2) << "X.MAK" << "Y.MAK");
        QTest::newRow("other's project, then OK") << true << "" << (projectNames(1, 2) << "X.MAK");
        // ...or the last project is taken off by hand, lowering Count in the file.
        QTest::newRow("removed by hand, then Add") << false << "X.MAK" << (projectNames(1, 1) << "X.MAK");
        QTest::newRow("removed by hand, then OK") << false << "" << projectNames(1, 1);
    }
    void countComesFromTheFile()
    {
        QFETCH(bool, otherInstanceAdds);
        QFETCH(QString, answer);
        QFETCH(QStringList, entries);
        m_sandbox.write(kQbar, projects(0, 2, 2));
        LoadSettings();
        // The edit by hand lowers Count to 1 but leaves MAK2=P2.MAK behind, so an Add must
        // overwrite that key and an OK must not bring P2.MAK back.
        if (otherInstanceAdds)
            QCOMPARE(runOtherInstance({"X.MAK"}), 0);
        else
            m_sandbox.write(kQbar, projects(0, 1, 2));
        // An empty answer stands for pressing OK, which saves without adding.
        if (answer.isEmpty()) {
            SaveSettings();
        } else {
            const auto answers = answerWith(answer);
            AddProject();
        }
        // Even a plain save must refresh the list from the file, so the other instance's project
        // appears here.
        QCOMPARE(m_list.entries(), entries);
        QCOMPARE(SettingsFixture::stored("Count"), QString::number(entries.size()));
    }

    void waitsForAnotherInstancesAdd_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("Add") << true << (projectNames(1, 2) << "X.MAK" << "Y.MAK");
        QTest::newRow("OK") << false << (projectNames(1, 2) << "X.MAK");
    }
    void waitsForAnotherInstancesAdd()
    {
        QFETCH(bool, add);
        QFETCH(QStringList, entries);
        // The other instance holds the lock when this one's save begins, and stores its project
        // only then: this one must take the count from the file as it is once it has the lock.
        m_sandbox.write(kQbar, projects(0, 2, 2));
        LoadSettings();
        QProcess other;
        other.start(QStringLiteral(SETTINGS_INSTANCE_PATH), {"X.MAK", "300"});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));
        if (add) {
            const auto answers = answerWith(QStringLiteral("Y.MAK"));
            AddProject();
        } else {
            SaveSettings();
        }
        // Its end may have been seen already, while this instance's save was being put in place.
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(10000));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(m_list.entries(), entries);
        QCOMPARE(SettingsFixture::stored("Count"), QString::number(entries.size()));
    }

    void saveWaitsForAHeldLockOnce_data()
    {
        QTest::addColumn<QString>("operation");
        // In this order: each save must say why again, though the reason is the same.
        QTest::newRow("OK") << "OK";
        QTest::newRow("Add") << "Add";
        QTest::newRow("three added at once") << "add three";
        QTest::newRow("Remove") << "remove";
    }
    void saveWaitsForAHeldLockOnce()
    {
        QFETCH(QString, operation);
        m_sandbox.write(kQbar, projects(0, 2, 2));
        LoadSettings();
        const QByteArray before = m_sandbox.read(kQbar);
        int waits = 0;
        // The observer writes to waits by reference, so waits is declared first and outlives it.
        const auto observeWaits = OverrideProfileLockWaitObserver([&waits](const QString&) { ++waits; });
        QStringList messages;
        {
            // Holds the lock file beside QBAR.INI for the whole operation, so the save cannot
            // succeed. The end of the inner block releases it.
            QLockFile held(m_sandbox.path(kQbar) + QStringLiteral(".lock"));
            QVERIFY(held.lock());
            const WarningLog log;
            if (operation == "Add") {
                const auto answers = answerWith(QStringLiteral("X.MAK"));
                AddProject();
            } else if (operation == "add three") {
                AddProjects({"/w/A.MAK", "/w/B.MAK", "/w/C.MAK"});
            } else if (operation == "remove") {
                RemoveProject(0);
            } else {
                SaveSettings();
            }
            // Copied out because the log ends with this block.
            messages = log.messages();
        }
        // One wait even for three projects: the batch is saved under a single lock attempt, not
        // one per name.
        QCOMPARE(waits, 1);
        QCOMPARE(messages, QStringList{"Settings not saved in " + m_sandbox.path(kQbar)
                                       + ": another program holds its lock"});
        QCOMPARE(m_sandbox.read(kQbar), before);
        // A project that could not be stored must not show in the list, nor may one vanish whose
        // removal failed.
        QCOMPARE(m_list.entries(), projectNames(1, 2));
    }

private:
    // Runs the other instance to its end and returns its exit code.
    static int runOtherInstance(const QStringList& arguments)
    {
        QProcess other;
        other.start(QStringLiteral(SETTINGS_INSTANCE_PATH), arguments);
        // A timeout or a crash gives -1, so callers comparing with 0 fail instead of going on with
        // a half-done change.
        const bool ended = other.waitForFinished(10000) && other.exitStatus() == QProcess::NormalExit;
        return ended ? other.exitCode() : -1;
    }

    // Answers the input boxes with the given text, or with their first text when there is none,
    // while the override lives.
    ScopedOverride<InputBoxResponder> answerWith(std::optional<QString> answer)
    {
        // The answer is captured by copy because the responder outlives this call. The caller has
        // to keep the returned object for as long as boxes may open.
        return OverrideInputBoxResponder(
            [this, answer](const QString& prompt, const QString& title, const QString& first) {
                // Overwrites instead of appending, so only the latest box is remembered.
                m_asked = {prompt, title, first};
                // An empty answer is still a value and is returned as such; only a missing one
                // falls back to the offered text.
                return answer.value_or(first);
            });
    }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both are bound to parts of the fixture. They are bound once, so a reset has to keep
    // those same objects.
    SettingsFixture m_fixture;
    const ProfileSandbox& m_sandbox = m_fixture.sandbox();
    MemoryProjectList& m_list = m_fixture.list();
    QStringList m_asked;
};

// Creates only a QCoreApplication, so no widget can be used here; the in-memory list and the
// answered input boxes make that enough.
QTEST_GUILESS_MAIN(ProjectListTest)
#include "test_project_list.moc"
