#include "platform/input_box.h"
#include "platform/profile_lock.h"
#include "settings/project_list.h"
#include "settings/settings_file.h"
#include "support/settings_fixture.h"
#include "support/warning_log.h"

#include <QLockFile>
#include <QProcess>
#include <QTest>

namespace {
const QString kQbar = QStringLiteral("QBAR.INI");
const QByteArray kRecentFiles = "[Visual Basic]\r\nvbpath=C:\\VB\r\nRecentFile1=R1.MAK\r\nRecentFile2=R2.MAK\r\n"
                                "RecentFile3=R3.MAK\r\nRecentFile4=R4.MAK\r\n";

QByteArray projects(int vbini, int count, int written)
{
    QByteArray keys = "[Settings]\r\nVBINI=" + QByteArray::number(vbini) + "\r\nCount=" + QByteArray::number(count)
        + "\r\n";
    for (int i = 1; i <= written; ++i)
        keys += "MAK" + QByteArray::number(i) + "=P" + QByteArray::number(i) + ".MAK\r\n";
    return keys;
}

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
    void init()
    {
        m_fixture.reset();
        m_asked.clear();
    }
    void cleanup() { SetInputBoxResponder({}); }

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
        m_list.insert(QStringLiteral("stale"), 0);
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

        QTest::newRow("Cancel") << "C:\\VB" << "" << false << false << "";
        QTest::newRow("two characters") << "C:\\VB" << "ab" << false << false << "";
        QTest::newRow("three characters are too few") << "C:\\VB" << "a.m" << false << false << "";
        QTest::newRow("abcd") << "C:\\VB" << "abcd" << false << true << "abcd";
        QTest::newRow("four blanks") << "C:\\VB" << "    " << false << true << "";
        QTest::newRow("blanks around") << "C:\\VB" << "  X.MAK  " << false << true << "X.MAK";
        QTest::newRow("in double quotes")
            << "C:\\VB" << " \"D:\\MY VB\\X.MAK\" " << false << true << "\"D:\\MY VB\\X.MAK\"";
        QTest::newRow("in single quotes") << "C:\\VB" << "'X Y.MAK'" << false << true << "'X Y.MAK'";
        QTest::newRow("first text accepted") << "C:\\VB" << "" << true << true << "C:\\VB\\";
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
        const QByteArray before = m_sandbox.read(kQbar);
        m_list.setCurrentText(QStringLiteral("typed"));
        answerWith(acceptFirstText ? std::optional<QString>() : answer);

        AddProject();

        QCOMPARE(m_asked, (QStringList{"Enter the name of the .MAK file for the project", "Enter Project Name",
                                       vbPath + u'\\'}));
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

    void addAtTheLimit()
    {
        m_sandbox.write(kQbar, projects(0, 100, 100));
        LoadSettings();
        answerWith(QStringLiteral("NEW.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("101"));
        QCOMPARE(SettingsFixture::stored("MAK101"), QStringLiteral("NEW.MAK"));
        QCOMPARE(State().Count, 100);
        QCOMPARE(m_list.entries(), projectNames(1, 100));

        answerWith(QStringLiteral("SECOND.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("101"));
        QCOMPARE(SettingsFixture::stored("MAK101"), QStringLiteral("SECOND.MAK"));
    }

    void addStoresEditedDialogPath()
    {
        m_sandbox.write(kQbar, projects(0, 1, 1) + "Option1=C:\\VB\\VB.EXE\r\nOption2=D:\\VB\\VB.EXE\r\n");
        m_fixture.link([](int n) { return n == 2 ? QStringLiteral(" F:\\EDITED\\VB.EXE ") : QString(); });
        LoadSettings();
        answerWith(QStringLiteral("X.MAK"));
        AddProject();
        QCOMPARE(SettingsFixture::stored("Option2"), QStringLiteral("F:\\EDITED\\VB.EXE"));
        QCOMPARE(SettingsFixture::stored("MAK2"), QStringLiteral("X.MAK"));
    }

    void addAfterNegativeCount()
    {
        m_sandbox.write(kQbar, projects(0, -2, 0));
        LoadSettings();
        answerWith(QStringLiteral("X.MAK"));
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
        if (otherInstanceAdds)
            QCOMPARE(runOtherInstance({"X.MAK"}), 0);
        else
            m_sandbox.write(kQbar, projects(0, 1, 2));
        if (answer.isEmpty()) {
            SaveSettings();
        } else {
            answerWith(answer);
            AddProject();
        }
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
            answerWith(QStringLiteral("Y.MAK"));
            AddProject();
        } else {
            SaveSettings();
        }
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(m_list.entries(), entries);
        QCOMPARE(SettingsFixture::stored("Count"), QString::number(entries.size()));
    }

    void saveWaitsForAHeldLockOnce_data()
    {
        QTest::addColumn<bool>("add");
        // In this order: the second save must say why again, though the reason is the same.
        QTest::newRow("OK") << false;
        QTest::newRow("Add") << true;
    }
    void saveWaitsForAHeldLockOnce()
    {
        QFETCH(bool, add);
        m_sandbox.write(kQbar, projects(0, 2, 2));
        LoadSettings();
        const QByteArray before = m_sandbox.read(kQbar);
        int waits = 0;
        SetProfileLockWaitObserver([&waits](const QString&) { ++waits; });
        QStringList messages;
        {
            QLockFile held(m_sandbox.path(kQbar) + QStringLiteral(".lock"));
            QVERIFY(held.lock());
            const WarningLog log;
            if (add) {
                answerWith(QStringLiteral("X.MAK"));
                AddProject();
            } else {
                SaveSettings();
            }
            messages = log.messages();
        }
        SetProfileLockWaitObserver({});
        QCOMPARE(waits, 1);
        QCOMPARE(messages, QStringList{"Settings not saved in " + m_sandbox.path(kQbar)
                                       + ": another program holds its lock"});
        QCOMPARE(m_sandbox.read(kQbar), before);
        QCOMPARE(m_list.entries(), projectNames(1, 2));
    }

private:
    // Runs the other instance to its end and returns its exit code.
    static int runOtherInstance(const QStringList& arguments)
    {
        QProcess other;
        other.start(QStringLiteral(SETTINGS_INSTANCE_PATH), arguments);
        const bool ended = other.waitForFinished(10000) && other.exitStatus() == QProcess::NormalExit;
        return ended ? other.exitCode() : -1;
    }

    // Answers the next input boxes with the given text, or with their first text when there is none.
    void answerWith(std::optional<QString> answer)
    {
        SetInputBoxResponder([this, answer](const QString& prompt, const QString& title, const QString& first) {
            m_asked = {prompt, title, first};
            return answer.value_or(first);
        });
    }

    SettingsFixture m_fixture;
    const ProfileSandbox& m_sandbox = m_fixture.sandbox();
    MemoryProjectList& m_list = m_fixture.list();
    QStringList m_asked;
};

QTEST_GUILESS_MAIN(ProjectListTest)
#include "test_project_list.moc"
