#include "platform/toolkit/input_box.h"
#include "settings/project_list.h"
#include "settings/settings_file.h"
#include "support/settings_fixture.h"
#include "support/warning_log.h"
#include "support/wine_prefix_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {
const QString kQbar = QStringLiteral("QBAR.INI");

// The section header is the first line, and the keys follow unchanged, so a caller must end each
// key with its own CR LF.
QByteArray settingsFile(const QByteArray& keys)
{
    return "[Settings]\r\n" + keys;
}

// What the saves of the killed instance may leave: the file as one of its saves writes it whole.
// The note in front makes a save take a while, so that kills land inside saves.
const QByteArray kNote = QByteArray("; a note by hand, which every save keeps\r\n").repeated(8192);

// Gives the exact bytes a finished save leaves, so the key order here has to follow the order
// SaveSettings writes. One options value goes into all three flags, while EXELevel stays 0. A
// count of 4 gives A.MAK, B.MAK and then NEW.MAK as MAK3 and MAK4. The note in front comes to 42 *
// 8192 = 344064 bytes.
QByteArray savedFile(int options, int count)
{
    const QByteArray flag = QByteArray::number(options);
    QByteArray keys = "Minimize=" + flag + "\r\nVBINI=" + flag + "\r\nEXELevel=0\r\nReload=" + flag
        + "\r\nCount=" + QByteArray::number(count)
        + "\r\nOption1=C:\\VB\\VB.EXE\r\nOption2=\r\nOption3=\r\nMAK1=A.MAK\r\nMAK2=B.MAK\r\n";
    for (int n = 3; n <= count; ++n)
        keys += "MAK" + QByteArray::number(n) + "=NEW.MAK\r\n";
    return kNote + settingsFile(keys);
}

// Without adding, just two files are whole: all flags 0 or all flags 1, so a mix of two saves is
// told apart. With adding, the file's own Count decides which file to rebuild: Count=5 passes only
// if MAK3 to MAK5 are there and nothing else differs.
bool isWholeSave(const QByteArray& file, bool add)
{
    if (!add)
        return file == savedFile(0, 2) || file == savedFile(1, 2);
    // The line ends on both sides make the match a complete Count line, so a file cut off inside
    // the number does not match.
    static const QRegularExpression count(QStringLiteral("\r\nCount=(\\d+)\r\n"));
    const QRegularExpressionMatch match = count.match(QString::fromLatin1(file));
    return match.hasMatch() && file == savedFile(0, match.captured(1).toInt());
}
} // namespace

class SettingsFileTest final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so the rows of
    // one table do not see each other's state either.
    void init() { m_fixture.reset(); }

    // Neither file exists here. Loading must give zeros and empty texts, and the first save must
    // write each key even when its value is empty, with no MAK lines for a Count of 0. Looking for
    // VB.INI must not create it.
    void firstStart()
    {
        LoadSettings();
        const AppState& state = State();
        QCOMPARE(state.Minimize, 0);
        QCOMPARE(state.VBINI, 0);
        QCOMPARE(state.Reload, 0);
        QCOMPARE(state.EXELevel, 0);
        QCOMPARE(state.Count, 0);
        QCOMPARE(state.VbPath, QString());
        QCOMPARE(state.VbExePath, QString());
        QCOMPARE(m_list.entries(), QStringList());

        SaveSettings();
        QCOMPARE(m_sandbox.read(kQbar),
                 settingsFile("Minimize=0\r\nVBINI=0\r\nEXELevel=0\r\nReload=0\r\nCount=0\r\n"
                              "Option1=\r\nOption2=\r\nOption3=\r\n"));
        QVERIFY(!QFile::exists(m_sandbox.path("VB.INI")));
    }

    void saveWritesStateAndDialogPaths()
    {
        const QStringList paths = {" C:\\A\\VB.EXE ", "  D:\\B\\VB.EXE", "E:\\C\\VB.EXE  "};
        // The dialog's fields are numbered from 1 and the list from 0; value() gives an empty text
        // for a number outside the list.
        m_fixture.link([paths](int n) { return paths.value(n - 1); });
        AppState& state = State();
        // Values apart, so that a key written or read for another shows (a hand-edited file may
        // hold any number in a flag).
        state.Minimize = -5;
        state.VBINI = 1;
        // Level 2 picks the second path, so a load that took the wrong Option key would show up in
        // VbExePath below.
        state.EXELevel = 2;
        state.Reload = 7;
        SaveSettings();

        // The blanks around the three typed paths are gone from the file, whether they stood in
        // front, behind or at both ends.
        QCOMPARE(m_sandbox.read(kQbar),
                 settingsFile("Minimize=-5\r\nVBINI=1\r\nEXELevel=2\r\nReload=7\r\nCount=0\r\n"
                              "Option1=C:\\A\\VB.EXE\r\nOption2=D:\\B\\VB.EXE\r\nOption3=E:\\C\\VB.EXE\r\n"));
        // The closing LoadSettings has read each key back, taken the chosen path and rebuilt the list.
        QCOMPARE(state.Minimize, -5);
        QCOMPARE(state.VBINI, 1);
        QCOMPARE(state.Reload, 7);
        QCOMPARE(state.VbExePath, QStringLiteral("D:\\B\\VB.EXE"));
        // Count is 0, yet the list has four entries: with VBINI set it is filled for VB.INI, even
        // though this test writes none.
        QCOMPARE(m_list.count(), 4);
    }

    // With no dialog linked, a save has no new paths to offer and must leave the stored ones
    // alone, down to the blanks around Option3. Keys already in the file keep their place; the
    // missing ones are appended in writing order, which puts the empty Option2 last.
    void saveWithoutDialogKeepsStoredPaths()
    {
        m_sandbox.write(kQbar, settingsFile("Option1=C:\\VB\\VB.EXE\r\nOption3= E:\\other \r\n"));
        LoadSettings();
        SaveSettings();
        QCOMPARE(m_sandbox.read(kQbar),
                 settingsFile("Option1=C:\\VB\\VB.EXE\r\nOption3= E:\\other \r\n"
                              "Minimize=0\r\nVBINI=0\r\nEXELevel=0\r\nReload=0\r\nCount=0\r\nOption2=\r\n"));
    }

    // Loading holds Count at 100, and saving writes the held number. The entries above it are not
    // deleted: MAK250 is still stored after Count has become 100.
    void countHeldAt100()
    {
        QByteArray keys = "Count=250\r\n";
        for (int i = 1; i <= 250; ++i)
            keys += "MAK" + QByteArray::number(i) + "=P" + QByteArray::number(i) + ".MAK\r\n";
        m_sandbox.write(kQbar, settingsFile(keys));
        LoadSettings();
        QCOMPARE(State().Count, 100);
        QCOMPARE(m_list.count(), 100);
        // The list counts from 0 and the keys from 1, so entry 99 is MAK100.
        QCOMPARE(m_list.entry(99), QStringLiteral("P100.MAK"));

        SaveSettings();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("100"));
        QCOMPARE(SettingsFixture::stored("MAK250"), QStringLiteral("P250.MAK"));
    }

    // Only the upper end is held. A negative Count lists nothing, not even the MAK1 that is there,
    // and goes back into the file as it was instead of becoming 0.
    void negativeCountStoredAgain()
    {
        m_sandbox.write(kQbar, settingsFile("Count=-2\r\nMAK1=A.MAK\r\n"));
        LoadSettings();
        QCOMPARE(State().Count, -2);
        QCOMPARE(m_list.count(), 0);
        SaveSettings();
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("-2"));
    }

    // Levels 1 to 3 choose the Option key of the same number. A chosen key that is missing still
    // counts as chosen and empties the path, whereas a level outside 1 to 3 leaves the path as it
    // was.
    void exeLevel_data()
    {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1: Option1") << QByteArray("1") << "C:\\ONE\\VB.EXE";
        QTest::newRow("2 without Option2: empty") << QByteArray("2") << "";
        QTest::newRow("3: Option3") << QByteArray("3") << "E:\\THREE\\VB.EXE";
        QTest::newRow("0 leaves it") << QByteArray("0") << "before";
        QTest::newRow("7 leaves it") << QByteArray("7") << "before";
    }
    void exeLevel()
    {
        QFETCH(QByteArray, level);
        QFETCH(QString, expected);
        m_sandbox.write(kQbar, settingsFile("EXELevel=" + level
                                            + "\r\nOption1=C:\\ONE\\VB.EXE\r\nOption3=E:\\THREE\\VB.EXE\r\n"));
        // A marker rather than an empty text, so that a path set to empty (level 2) differs from
        // one never touched (levels 0 and 7).
        State().VbExePath = QStringLiteral("before");
        LoadSettings();
        QCOMPARE(State().VbExePath, expected);
    }

    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2, and numbers beyond 16 bits stop
    // at the nearest limit instead of wrapping round.
    void numberTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("abc") << QByteArray("abc") << 0;
        QTest::newRow("blank then 1") << QByteArray(" 1") << 1;
        QTest::newRow("1.5") << QByteArray("1.5") << 2;
        QTest::newRow("2.5") << QByteArray("2.5") << 2;
        QTest::newRow("99999") << QByteArray("99999") << 32767;
        QTest::newRow("-99999") << QByteArray("-99999") << -32768;
    }
    void numberTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        m_sandbox.write(kQbar, settingsFile("Minimize=" + text + "\r\nReload=" + text + "\r\n"));
        LoadSettings();
        QCOMPARE(int(State().Minimize), expected);
        QCOMPARE(int(State().Reload), expected);
    }

    // A vbpath is kept up to 124 characters; the two rows lie on either side of that limit.
    void vbPathCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("124 whole") << 124 << 124;
        QTest::newRow("130 cut") << 130 << 124;
    }
    void vbPathCut()
    {
        QFETCH(int, length);
        QFETCH(int, expected);
        // The drive prefix takes three characters, so the whole path is exactly as long as the row
        // says: 130 is 3 + 127, of which the first 124 are expected back.
        const QByteArray path = "C:\\" + QByteArray(length - 3, 'V');
        m_sandbox.write("VB.INI", "[Visual Basic]\r\nvbpath=" + path + "\r\n");
        LoadSettings();
        QCOMPARE(State().VbPath, QString::fromLatin1(path.left(expected)));
    }

    // The second load must drop the path found by the first, whichever way the key went away. The
    // empty array in the first row stands for deleting the file.
    void vbPathFollowsVbIni_data()
    {
        QTest::addColumn<QByteArray>("vbIni");
        QTest::newRow("VB.INI gone") << QByteArray();
        QTest::newRow("vbpath gone") << QByteArray("[Visual Basic]\r\nRecentFile1=A.MAK\r\n");
        QTest::newRow("vbpath emptied") << QByteArray("[Visual Basic]\r\nvbpath=\r\n");
    }
    void vbPathFollowsVbIni()
    {
        QFETCH(QByteArray, vbIni);
        m_sandbox.write("VB.INI", "[Visual Basic]\r\nvbpath=C:\\VB\r\n");
        LoadSettings();
        QCOMPARE(State().VbPath, QStringLiteral("C:\\VB"));
        if (vbIni.isEmpty())
            QVERIFY(QFile::remove(m_sandbox.path("VB.INI")));
        else
            m_sandbox.write("VB.INI", vbIni);
        LoadSettings();
        QCOMPARE(State().VbPath, QString());
    }

    // A text that starts and ends with the same quote is stored with one more pair of that quote
    // around it, because reading takes one pair off; without the extra pair each save would strip
    // a layer. A lone quote, mismatched quotes or a quote at one end only are no pair and are
    // stored as typed.
    void quotedPathsSurviveSaves_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("double quotes") << "\"/opt/my vb/vb\"" << QByteArray("\"\"/opt/my vb/vb\"\"");
        QTest::newRow("single quotes") << "'/opt/my vb/vb'" << QByteArray("''/opt/my vb/vb''");
        QTest::newRow("already doubled") << "\"\"vb\"\"" << QByteArray("\"\"\"vb\"\"\"");
        QTest::newRow("empty quotes") << "\"\"" << QByteArray("\"\"\"\"");
        QTest::newRow("mismatched") << "\"/opt/vb'" << QByteArray("\"/opt/vb'");
        QTest::newRow("quote at the start only") << "\"/opt/my vb\"/vb" << QByteArray("\"/opt/my vb\"/vb");
        QTest::newRow("lone quote") << "\"" << QByteArray("\"");
        QTest::newRow("unquoted") << "/opt/vb/vb" << QByteArray("/opt/vb/vb");
    }
    void quotedPathsSurviveSaves()
    {
        // Typed into the dialog and saved with OK, then saved again by OKs and Adds while the
        // dialog shows what is stored.
        QFETCH(QString, path);
        QFETCH(QByteArray, stored);
        // Level 1 makes VbExePath follow Option1, so the loop can check the path as read back and
        // not just the stored bytes.
        State().EXELevel = 1;
        m_fixture.link([path](int n) { return n == 1 ? path : QString(); });
        SaveSettings();
        // The function that typed the path is given up here, so from now on Option1 can only come
        // from what is stored.
        m_fixture.link({});
        const auto answers =
            OverrideInputBoxResponder([](const QString&, const QString&, const QString&) { return QString("A.MAK"); });
        // Each round first checks what the previous save left and then saves again: the typed
        // save, then OK, Add and OK are looked at in turn. A layer of quotes gained or lost by
        // either kind of save shows in the next round.
        for (int save = 1; save <= 4; ++save) {
            QVERIFY2(m_sandbox.read(kQbar).contains("\r\nOption1=" + stored + "\r\n"), m_sandbox.read(kQbar));
            QCOMPARE(State().VbExePath, path);
            if (save % 2 == 0)
                AddProject();
            else
                SaveSettings();
        }
        // Rounds 2 and 4 add a project. Both answer A.MAK, and the duplicate is counted like any
        // other entry.
        QCOMPARE(State().Count, 2);
    }

    void saveThatWouldOutgrowTheFileIsRefused()
    {
        // Past 16 MB the file would read as missing: every setting back to its default, every later
        // save refused. So the save that would make it so is refused, and the settings stay.
        const QByteArray keys = "VBINI=1\r\nReload=1\r\nCount=1\r\nMAK1=A.MAK\r\n";
        const QByteArray comment = "; " + QByteArray(16 * 1024 * 1024 - 200 - keys.size(), 'x') + "\r\n";
        m_sandbox.write(kQbar, comment + settingsFile(keys));
        LoadSettings();
        QCOMPARE(State().VBINI, 1);
        const QByteArray before = m_sandbox.read(kQbar);
        const auto answers = OverrideInputBoxResponder(
            [](const QString&, const QString&, const QString&) { return "/w/" + QString(300, u'n') + ".MAK"; });
        QStringList messages;
        {
            const WarningLog log;
            AddProject();
            messages = log.messages();
        }
        QCOMPARE(messages, QStringList{"Settings not saved in " + m_sandbox.path(kQbar)
                                       + ": it would grow past 16777216 bytes"});
        QCOMPARE(m_sandbox.read(kQbar), before);
        QCOMPARE(State().VBINI, 1);
        QCOMPARE(State().Reload, 1);
        QCOMPARE(m_list.entries(), (QStringList{"", "", "", "", "A.MAK"}));
    }

    // One save writes many keys, each of which would fail for the same reason, yet the user should
    // read one message per save. The second save must speak again, so the message is not held back
    // for the rest of the run.
    void eachFailedSaveSaysWhyOnce()
    {
        // The settings folder is a file: neither it nor the lock can be made, for every key.
        QVERIFY(QDir(m_sandbox.profileDir()).removeRecursively());
        QFile blocker(m_sandbox.profileDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QStringList messages;
        {
            const WarningLog log;
            SaveSettings();
            SaveSettings();
            messages = log.messages();
        }
        // The folder is put back before the comparison, since a failing QCOMPARE returns at once
        // and would leave a plain file where later tests need a folder.
        QVERIFY(blocker.remove());
        QVERIFY(QDir().mkpath(m_sandbox.profileDir()));
        const QString message = "Settings not saved in " + m_sandbox.profileDir() + ": the folder cannot be made";
        QCOMPARE(messages, QStringList(2, message));
    }

    void killedInTheMiddleOfASave_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("signalNumber");
        const std::pair<const char*, int> signalsSent[] = {
            {"kill -9", SIGKILL}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
        for (const bool add : {false, true}) {
            for (const auto& [name, number] : signalsSent)
                QTest::addRow("%s, %s", add ? "Add" : "OK", name) << add << number;
        }
    }
    // Starts a saver process again and again, lets its first save finish, kills it after a random
    // delay and inspects the folder. The next instance then has to save over whatever the killed
    // one left. Round 41 is not a kill to be judged: it only proves that the save after the
    // fortieth kill works.
    void killedInTheMiddleOfASave()
    {
        QFETCH(bool, add);
        QFETCH(int, signalNumber);
        constexpr int kKills = 40;
        // The seed is kept so that the warning about a damaged file can name it; the delays follow
        // from it, though the timing of the processes does not.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        m_sandbox.write(kQbar, savedFile(0, 2));
        int damaged = 0;
        int waited = 0;
        // Each instance's first save is the one after the previous instance was killed.
        for (int kill = 0; kill <= kKills; ++kill) {
            // Adds keep raising Count, and loading holds it at 100, so the file starts over from
            // two entries well before that. No saver is running at this point.
            if (add && SettingsFixture::stored("Count").toInt() > 80)
                m_sandbox.write(kQbar, savedFile(0, 2));
            QProcess saver;
            saver.start(QStringLiteral(SETTINGS_SAVER_PATH), {add ? "add" : "save"});
            // Goes on until a whole line has arrived. It also ends when the process stops or stays
            // silent for ten seconds; the size check below then fails.
            while (!saver.canReadLine() && saver.waitForReadyRead(10000)) {
            }
            // Saved, and at once: a lock its killed maker left empty is waited for a moment at most.
            const QList<QByteArray> firstSave = saver.readLine().trimmed().split(' ');
            // Checked before the words are indexed: no output at all splits into a single empty
            // word.
            QCOMPARE(firstSave.size(), 4);
            QCOMPARE(firstSave[3], QByteArray("0"));
            waited += firstSave[2].toInt();
            // The last instance gets SIGTERM whatever the row says, so that it finishes its save
            // and releases its lock before the folder is checked after the loop.
            if (kill == kKills) {
                ::kill(pid_t(saver.processId()), SIGTERM);
                QVERIFY(saver.waitForFinished(10000));
                break;
            }
            // Between 0 and 29999 microseconds, so that the kills fall at different points of a
            // save.
            QThread::usleep(random.bounded(30000));
            ::kill(pid_t(saver.processId()), signalNumber);
            // The file may be read only after the process is gone; until then a save could still
            // be replacing it.
            QVERIFY(saver.waitForFinished(10000));
            // SIGKILL cannot be caught, so only the other three signals give the process a chance
            // to end in order.
            if (signalNumber != SIGKILL) {
                // Ended as the program ends, its save finished and its lock let go.
                QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
                QCOMPARE(saver.exitCode(), 0);
            }
            const QByteArray file = m_sandbox.read(kQbar);
            // Damage is counted rather than failed on the spot, so all forty kills run and the
            // summary is printed before the final comparison.
            if (!isWholeSave(file, add)) {
                ++damaged;
                qWarning("damaged after kill %d (seed %u): %s", kill + 1, seed,
                         file.sliced(kNote.size()).constData());
            }
            // A kill leaves at most the lock, and the new file if it came between naming it and
            // putting it in place: the next save takes over both.
            QStringList left = QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden);
            left.removeOne(kQbar);
            // After a signal that can be caught, even a leftover lock is a failure. After SIGKILL
            // the two names are allowed but not required: removeOne does nothing when a name is
            // absent.
            if (signalNumber == SIGKILL) {
                left.removeOne(kQbar + QStringLiteral(".lock"));
                left.removeOne(kQbar + QStringLiteral(".new"));
            }
            QCOMPARE(left, QStringList());
        }
        // The last save must also have cleared away what the earlier kills left.
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden), QStringList{kQbar});
        qInfo("%d instances ended by signal %d in the middle of %s: %d files damaged, %d next saves "
              "waited for a lock", kKills, signalNumber, add ? "adding" : "saving", damaged, waited);
        QCOMPARE(damaged, 0);
    }

    // Visual Basic under Wine keeps VB.INI in the prefix's Windows directory; the tool's own
    // QBAR.INI is only ever the settings folder's.
    void vbIniFromTheWinePrefix_data()
    {
        // An empty settingsVbIni means that the settings folder has no such file. The choice is
        // made per file and not per key: once the settings folder has a VB.INI, the prefix's
        // vbpath and RecentFile1 are ignored even though the chosen file lacks both.
        QTest::addColumn<QString>("settingsVbIni");
        QTest::addColumn<QString>("prefixVbIni");
        QTest::addColumn<QString>("vbPath");
        QTest::addColumn<QString>("recentFile");
        QTest::newRow("only in the prefix") << "" << "windows/vb.ini" << "C:\\VB" << "C:\\WORK\\A.MAK";
        QTest::newRow("prefix names in another case")
            << "" << "WINDOWS/VB.Ini" << "C:\\VB" << "C:\\WORK\\A.MAK";
        QTest::newRow("the settings folder's comes first, even without the key")
            << "VB.INI" << "windows/vb.ini" << "" << "";
        QTest::newRow("the settings folder's in another case") << "vb.ini" << "windows/vb.ini" << "" << "";
        QTest::newRow("elsewhere in the prefix") << "" << "VB/VB.INI" << "" << "";
    }

    void vbIniFromTheWinePrefix()
    {
        QFETCH(QString, settingsVbIni);
        QFETCH(QString, prefixVbIni);
        QFETCH(QString, vbPath);
        QFETCH(QString, recentFile);
        QTemporaryDir folder;
        const WinePrefixFixture prefix(folder.path());
        const QByteArray vbIni = "[Visual Basic]\r\nvbpath=C:\\VB\r\nRecentFile1=C:\\WORK\\A.MAK\r\n";
        const QByteArray prefixQbar = settingsFile("EXELevel=3\r\nOption3=C:\\OTHER\\VB.EXE\r\n");
        const QString prefixVbIniPath = prefix.write(prefixVbIni, vbIni);
        // A QBAR.INI is laid beside the prefix's VB.INI as bait. If it were read, EXELevel would
        // be 3 and the path C:\OTHER\VB.EXE.
        const QString prefixQbarPath =
            prefix.write(QFileInfo(prefixVbIni).path() + QStringLiteral("/QBAR.INI"), prefixQbar);
        // This file has RecentFile2 but neither vbpath nor RecentFile1, so an empty path and an
        // empty first entry show that it was the one read.
        if (!settingsVbIni.isEmpty())
            m_sandbox.write(settingsVbIni, "[Visual Basic]\r\nRecentFile2=C:\\WORK\\B.MAK\r\n");
        // VBINI is set so that the recent files reach the list, where entry 0 shows which VB.INI
        // they came from.
        m_sandbox.write(kQbar, settingsFile("VBINI=1\r\n"));

        LoadSettings();
        QCOMPARE(State().VbPath, vbPath);
        QCOMPARE(m_list.entry(0), recentFile);
        QCOMPARE(State().EXELevel, 0);
        QCOMPARE(State().VbExePath, QString());

        SaveSettings();
        QCOMPARE(SettingsFixture::stored("VBINI"), QStringLiteral("1"));
        // A file that cannot be opened gives an empty array, which never equals the texts written
        // above, so a file that vanished fails the test too.
        const auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(bytes(prefixVbIniPath), vbIni);
        QCOMPARE(bytes(prefixQbarPath), prefixQbar);
    }

    // Here the settings folder has no QBAR.INI at all, the case in which falling back to the
    // prefix would show. Loading must give the defaults, and saving must create the file in the
    // settings folder and leave the prefix's copy as it was.
    void qbarIniNeverFromTheWinePrefix()
    {
        QTemporaryDir folder;
        const WinePrefixFixture prefix(folder.path());
        const QByteArray prefixQbar = settingsFile("EXELevel=3\r\nVBINI=1\r\nOption3=C:\\OTHER\\VB.EXE\r\n");
        const QString path = prefix.write(QStringLiteral("windows/QBAR.INI"), prefixQbar);
        LoadSettings();
        QCOMPARE(State().EXELevel, 0);
        QCOMPARE(State().VBINI, 0);
        SaveSettings();
        QVERIFY(QFile::exists(m_sandbox.path(kQbar)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), prefixQbar);
    }

    // Loading must work before any window has linked its list. The entries then land in the list
    // that Links() hands out without a link, with the first one current, and the fixture's list
    // stays empty.
    void loadWithoutLinkedList()
    {
        SetSettingsLinks({});
        m_sandbox.write(kQbar, settingsFile("Count=3\r\nMAK1=A.MAK\r\nMAK2=B.MAK\r\nMAK3=C.MAK\r\n"));
        LoadSettings();
        QCOMPARE(Links().projectList().count(), 3);
        QCOMPARE(Links().projectList().currentText(), QStringLiteral("A.MAK"));
        QCOMPARE(m_list.count(), 0);
    }

private:
    // Must stay ahead of the two references below: members are initialised in the order they are
    // declared, and both are taken from the fixture.
    SettingsFixture m_fixture;
    const ProfileSandbox& m_sandbox = m_fixture.sandbox();
    const MemoryProjectList& m_list = m_fixture.list();
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
