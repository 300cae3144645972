#include "platform/profile/profile.h"
#include "platform/profile/profile_lock.h"
#include "platform/profile/profile_replace.h"
#include "support/profile_sandbox.h"
#include "support/warning_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Byte fixtures may hold NUL bytes, so their length comes from the literal, not from strlen.
template <qsizetype N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's closing NUL, so bytes("") has N = 1 and gives an empty array, while a
    // NUL inside the text, as in "ab\0cd", is kept.
    return QByteArray(text, N - 1);
}

// A bare name, which the profile functions look up in the sandbox's profile folder; a name with a
// folder in it is used as given, see nameWithFolderUsedAsGiven.
const QString kFile = QStringLiteral("QBAR.INI");

// Text as a file in UTF-16 or UTF-32 with its byte-order mark, in the given byte order.
QByteArray unicodeFile(QStringView text, int unitBytes, bool bigEndian)
{
    QByteArray out;
    // Writes one unit byte by byte. Big-endian starts with the highest shift, so 0x20AC in two
    // bytes becomes 20 AC; little-endian starts with shift 0 and gives AC 20.
    const auto put = [&out, unitBytes, bigEndian](char32_t unit) {
        for (int i = 0; i < unitBytes; ++i)
            out += char((unit >> (8 * (bigEndian ? unitBytes - 1 - i : i))) & 0xFF);
    };
    put(0xFEFF);
    // UTF-16 takes the string's units as they are, so a surrogate pair stays two units. UTF-32
    // needs whole code points, and toUcs4 joins each pair into one.
    if (unitBytes == 2) {
        for (const QChar c : text)
            put(c.unicode());
    } else {
        for (const char32_t c : text.toUcs4())
            put(c);
    }
    return out;
}
// What a read gives when nothing is found. The rows spell it out as "dflt", so the two must stay
// equal.
const QString kDefault = QStringLiteral("dflt");

// What happens to the file between two reads of a read batch.
enum class Change { OtherProgramRewrites, OtherProgramMakes, OtherProgramRemoves, Write, WriteBatch, NestedBatchEnds };

// Reads with room for 125 characters, of which at most 124 arrive. A returned count that differs
// from the text's length comes back as a "<count ...>" string, so a comparison with an expected
// value checks the count as well.
QString readValue(const QString& section, const QString& key, const QString& fileName = kFile)
{
    QString buffer;
    const int count = GetPrivateProfileString(section, key, kDefault, buffer, 125, fileName);
    return count == buffer.size() ? buffer : QStringLiteral("<count %1 for %2>").arg(count).arg(buffer);
}
} // namespace

Q_DECLARE_METATYPE(Change)

class ProfileTest final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row, not just before each function, so a file written by one
    // row cannot satisfy the next.
    void init() { m_sandbox.clear(); }

    void readRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString s = QStringLiteral("S");
        const QString k = QStringLiteral("k");

        QTest::newRow("CRLF") << bytes("[S]\r\nk=v\r\n") << s << k << "v";
        QTest::newRow("LF") << bytes("[S]\nk=v\n") << s << k << "v";
        QTest::newRow("CR") << bytes("[S]\rk=v\r") << s << k << "v";
        QTest::newRow("mixed endings") << bytes("[A]\r\nx=1\n[S]\rk=v") << s << k << "v";
        QTest::newRow("no final line ending") << bytes("[S]\r\nk=v") << s << k << "v";
        QTest::newRow("names without case") << bytes("[sEtTiNgS]\r\nCOUNT=5\r\n") << "Settings" << "count" << "5";
        // Blanks and tabs go from around the section name, the key and the value, but the one
        // inside "v w" stays.
        QTest::newRow("blanks and tabs")
            << bytes(" \t[ \tS\t ] \t\r\n \t k \t=\t  v w \t \r\n") << s << k << "v w";
        QTest::newRow("comment lines") << bytes("[S]\r\n;k=1\r\n  ; k=2\r\n") << s << k << "dflt";
        QTest::newRow("lines without =") << bytes("[S]\r\nk\r\nk v\r\n") << s << k << "dflt";
        QTest::newRow("= in value") << bytes("[S]\r\nk=a=b\r\n") << s << k << "a=b";
        // A key that is present with nothing after the = is found: the result is empty, not the
        // default.
        QTest::newRow("empty value is found") << bytes("[S]\r\nk=\r\n") << s << k << "";
        QTest::newRow("empty file") << bytes("") << s << k << "dflt";
        QTest::newRow("missing section") << bytes("[T]\r\nk=1\r\n") << s << k << "dflt";
        QTest::newRow("missing key") << bytes("[S]\r\nj=1\r\n") << s << k << "dflt";
        QTest::newRow("key before any section") << bytes("k=1\r\n[S]\r\n") << s << k << "dflt";
        QTest::newRow("key of the next section") << bytes("[S]\r\nj=1\r\n[T]\r\nk=1\r\n") << s << k << "dflt";
        QTest::newRow("duplicate key: first wins") << bytes("[S]\r\nk=1\r\nk=2\r\n") << s << k << "1";
        // Only the first [S] is searched. Its lack of k gives the default although the second [S]
        // has one; the row after this reads j from the first.
        QTest::newRow("duplicate section: later one unseen")
            << bytes("[S]\r\nj=1\r\n[T]\r\n[S]\r\nk=2\r\n") << s << k << "dflt";
        QTest::newRow("duplicate section: first one seen")
            << bytes("[S]\r\nj=1\r\n[T]\r\n[S]\r\nk=2\r\n") << s << "j" << "1";
        QTest::newRow("double quotes") << bytes("[S]\r\nk=\"a b\"\r\n") << s << k << "a b";
        QTest::newRow("single quotes") << bytes("[S]\r\nk='a b'\r\n") << s << k << "a b";
        // Just the outermost pair is removed, so ""a"" still reads with one pair around it.
        QTest::newRow("one pair only") << bytes("[S]\r\nk=\"\"a\"\"\r\n") << s << k << "\"a\"";
        QTest::newRow("unmatched quotes") << bytes("[S]\r\nk=\"a'\r\n") << s << k << "\"a'";
        QTest::newRow("quote at start only") << bytes("[S]\r\nk=\"a\r\n") << s << k << "\"a";
        // One character cannot be both the opening and the closing quote, so it is kept as text.
        QTest::newRow("lone quote") << bytes("[S]\r\nk=\"\r\n") << s << k << "\"";
        QTest::newRow("empty quotes") << bytes("[S]\r\nk=\"\"\r\n") << s << k << "";
        QTest::newRow("blanks inside quotes") << bytes("[S]\r\nk= \" a \" \r\n") << s << k << " a ";
        QTest::newRow("byte-order mark") << bytes("\xEF\xBB\xBF[S]\r\nk=v\r\n") << s << k << "v";
        QTest::newRow("section without ]") << bytes("[S\r\nk=v") << s << k << "v";
        QTest::newRow("text after ]") << bytes("[S] ; note\r\nk=v") << s << k << "v";
        QTest::newRow("UTF-8 value")
            << bytes("[S]\r\nk=M\xC3\xBCller \xE2\x82\xAC\r\n") << s << k << QStringLiteral("Müller €");
        // The byte FC followed by 'l' is not valid UTF-8, which makes the whole file Windows-1252.
        // Byte 81 is unassigned there and reads as U+0081 instead of being dropped.
        QTest::newRow("Windows-1252 value")
            << bytes("[S]\r\nk=M\xFCller \x80\x81\r\n") << s << k << QStringLiteral("Müller €\u0081");
        // Matching without case must go beyond ASCII: the file has a capital Ä, the request a
        // small one. The next row asks the same of the one-byte form C4.
        QTest::newRow("UTF-8 section name without case")
            << bytes("[\xC3\x84rger]\r\nk=1") << QStringLiteral("ärger") << k << "1";
        QTest::newRow("Windows-1252 section name without case")
            << bytes("[\xC4rger]\r\nk=1") << QStringLiteral("ärger") << k << "1";
        QTest::newRow("NUL ends the value") << bytes("[S]\r\nk=ab\0cd\r\n") << s << k << "ab";
        // UTF-8 is told from Windows-1252 over the whole file: a character across byte 4,096 (a
        // border a check in pieces would cut at; here in a comment) leaves the file UTF-8.
        for (const QString& character : {QStringLiteral("\u00fc"), QStringLiteral("\u20ac"), QStringLiteral("\U0001F600")}) {
            const QByteArray encoded = character.toUtf8();
            // Puts the border at each place inside the character: one row for the two-byte
            // character, two for the three-byte one and three for the four-byte one.
            for (qsizetype before = 1; before < encoded.size(); ++before) {
                const QByteArray head = "[S]\r\n;";
                // The head is 6 bytes, so with one byte before the border the filler is 4096 - 1 -
                // 6 = 4089. Head and filler then end at 4,095 and the character's first byte is
                // the last one before the border.
                const QByteArray filler(4096 - before - head.size(), 'x');
                // The value C3 A9 shows which encoding was chosen: one é as UTF-8, two characters
                // as Windows-1252.
                QTest::addRow("UTF-8, %d of %d bytes before byte 4,096", int(before), int(encoded.size()))
                    << head + filler + encoded + "\r\nk=\xC3\xA9\r\n" << s << k << QStringLiteral("\u00e9");
            }
        }
    }
    void readRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        m_sandbox.write(kFile, file);
        QCOMPARE(readValue(section, key), expected);
    }

    // Covers how a result is fitted to the caller's capacity, for values from the file and for
    // defaults alike. One place of the capacity is not available for text, so 125 delivers up to
    // 124 characters.
    void delivery_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("inFile");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("expected");
        const QString a124(124, u'a');
        const QString a122(122, u'a');
        const QString a123(123, u'a');
        const QString grin = QStringLiteral("\U0001F600");

        QTest::newRow("124 arrive whole") << a124 << true << 125 << a124;
        QTest::newRow("125 cut to 124") << a124 + u'b' << true << 125 << a124;
        QTest::newRow("130 cut to 124") << a124 + QString(6, u'b') << true << 125 << a124;
        QTest::newRow("characters, not bytes") << QString(130, u'ü') << true << 125 << QString(124, u'ü');
        // The emoji takes two UTF-16 units: 122 + 2 = 124 just fits. In the next row 123 + 2 = 125
        // is one too many, and the whole pair is dropped, leaving 123 units and no half character.
        QTest::newRow("surrogate pair fits") << a122 + grin << true << 125 << a122 + grin;
        QTest::newRow("surrogate pair not split") << a123 + grin << true << 125 << a123;
        QTest::newRow("capacity 1") << "abc" << true << 1 << "";
        // With no room at all, or a negative capacity, the buffer must still be emptied and the
        // count be 0.
        QTest::newRow("capacity 0") << "abc" << true << 0 << "";
        QTest::newRow("negative capacity") << "abc" << true << -5 << "";
        QTest::newRow("default cut") << a124 + QString(6, u'b') << false << 125 << a124;
        // Trailing blanks of the default are cut while leading ones stay, unlike a value in the
        // file, which loses both.
        QTest::newRow("default loses trailing blanks") << " ab c  " << false << 125 << " ab c";
    }
    void delivery()
    {
        QFETCH(QString, value);
        QFETCH(bool, inFile);
        QFETCH(int, capacity);
        QFETCH(QString, expected);
        // For a default row the file holds an empty k and the call asks for the key "missing", so
        // the value can come only from the default argument.
        m_sandbox.write(kFile, "[S]\r\nk=" + (inFile ? value.toUtf8() : QByteArray()) + "\r\n");
        // Starts filled, so a call that returns without touching the buffer is noticed.
        QString buffer = QStringLiteral("left over");
        const int count = GetPrivateProfileString(QStringLiteral("S"), inFile ? "k" : "missing",
                                                  inFile ? QString() : value, buffer, capacity, kFile);
        QCOMPARE(buffer, expected);
        QCOMPARE(count, expected.size());
    }

    // A file that cannot be used reads as if absent, but only a file that really is absent may
    // then be created by a write.
    void unusableFilesReadAsDefault_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("no file") << "none";
        QTest::newRow("directory") << "directory";
        QTest::newRow("above the size limit") << "oversized";
    }
    void unusableFilesReadAsDefault()
    {
        QFETCH(QString, setup);
        const QByteArray content = "[S]\r\nk=v\r\n";
        if (setup == QLatin1String("directory"))
            QVERIFY(QDir(m_sandbox.profileDir()).mkdir(kFile));
        // The ten bytes of valid settings in front put the file just above 16 MiB. They would be
        // found if the limit were not applied, so the default proves that the file was refused.
        if (setup == QLatin1String("oversized"))
            m_sandbox.write(kFile, content + QByteArray(16 * 1024 * 1024, ';'));
        QCOMPARE(readValue("S", "k"), kDefault);
        const QByteArray before = m_sandbox.read(kFile);
        // Succeeds just for the row without a file. Writing in the other two would replace
        // something whose content was never read.
        QCOMPARE(WritePrivateProfileString("S", "k", "new", kFile), setup == QLatin1String("none"));
        if (setup != QLatin1String("none"))
            QCOMPARE(m_sandbox.read(kFile), before);
        // Removes the folder made for the "directory" row. On a plain file rmdir fails and changes
        // nothing.
        QDir(m_sandbox.profileDir()).rmdir(kFile);
    }

    void refusalsSayWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("lock file is a folder") << "lock folder" << "its lock file %1.lock is a folder";
        QTest::newRow("above the size limit") << "oversized" << "it is larger than 16777216 bytes";
        // Past the limit the file would read as missing: every setting back to its default.
        QTest::newRow("growing past the size limit") << "nearly full" << "it would grow past 16777216 bytes";
    }
    void refusalsSayWhy()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        const qsizetype filler = setup == u"oversized" ? 16 * 1024 * 1024 : setup == u"nearly full" ? 16 * 1024 * 1024 - 10 : 0;
        const QByteArray before = "[S]\r\nk=v\r\n" + QByteArray(filler, ';');
        m_sandbox.write(kFile, before);
        const QString lockPath = m_sandbox.path(kFile) + QStringLiteral(".lock");
        if (setup == u"lock folder")
            QVERIFY(QDir().mkdir(lockPath));
        int waits = 0;
        const auto observeWaits = OverrideProfileLockWaitObserver([&waits](const QString&) { ++waits; });
        const WarningLog log;
        {
            const ProfileWriteBatch save(kFile); // which says why, whatever an earlier one said
            QVERIFY(!WritePrivateProfileString("S", "k", "new", kFile));
        }
        QDir().rmdir(lockPath);
        QCOMPARE(waits, 0); // a folder is nobody's lock: nothing to wait for
        QCOMPARE(log.messages(), QStringList{"Settings not saved in " + m_sandbox.path(kFile) + ": "
                                             + reason.replace(QStringLiteral("%1"), m_sandbox.path(kFile))});
        QCOMPARE(m_sandbox.read(kFile), before);
    }

    void relativeConfigHomeIgnored()
    {
        // The XDG rules: a value that is not an absolute path is ignored, as an empty one.
        const QTemporaryDir home;
        const QString startFolder = home.path() + QStringLiteral("/started-here");
        QVERIFY(QDir().mkpath(startFolder));
        // Environment and current folder belong to the whole process. They are saved here and put
        // back right after the write, before the first check that could return early.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        const QString savedFolder = QDir::currentPath();
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QDir::setCurrent(startFolder);
        const bool written = WritePrivateProfileString("S", "k", "v", kFile);
        QDir::setCurrent(savedFolder);
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
        QVERIFY(written);
        // With the relative value ignored, the path falls back to .config under HOME.
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/.config/quillbar/") + kFile));
        // Had the relative value been used, a "relative" folder would have appeared here. Hidden
        // entries are counted too.
        QVERIFY(QDir(startFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void writeKeepsOtherBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        const QString v = QStringLiteral("v");

        QTest::newRow("value replaced in place")
            << bytes("; by hand\r\n\r\n[Other]\r\nNew=9\r\n\r\n[Settings]\r\n  New = 5  \r\nUnknown=x\r\n\r\n") << v
            << bytes("; by hand\r\n\r\n[Other]\r\nNew=9\r\n\r\n[Settings]\r\n  New = v  \r\nUnknown=x\r\n\r\n");
        QTest::newRow("new key after the last key line")
            << bytes("[Settings]\r\nA=1\r\n; about B\r\n\r\n[B]\r\nx=1\r\n") << v
            << bytes("[Settings]\r\nA=1\r\nNew=v\r\n; about B\r\n\r\n[B]\r\nx=1\r\n");
        QTest::newRow("new key in a section without keys")
            << bytes("[Settings]\r\n\r\n[B]\r\n") << v << bytes("[Settings]\r\nNew=v\r\n\r\n[B]\r\n");
        QTest::newRow("new section at the end")
            << bytes("[B]\r\nx=1\r\n\r\n") << v << bytes("[B]\r\nx=1\r\n\r\n[Settings]\r\nNew=v\r\n");
        QTest::newRow("new section after an open last line")
            << bytes("[B]\r\nx=1") << v << bytes("[B]\r\nx=1\r\n[Settings]\r\nNew=v\r\n");
        QTest::newRow("new key after an open last line")
            << bytes("[Settings]\r\nA=1") << v << bytes("[Settings]\r\nA=1\r\nNew=v");
        QTest::newRow("LF stays LF") << bytes("[Settings]\nA=1\n") << v << bytes("[Settings]\nA=1\nNew=v\n");
        QTest::newRow("CR stays CR") << bytes("[Settings]\rA=1\r") << v << bytes("[Settings]\rA=1\rNew=v\r");
        QTest::newRow("new section in an LF file")
            << bytes("[B]\nx=1\n") << v << bytes("[B]\nx=1\n[Settings]\nNew=v\n");
        QTest::newRow("empty file") << bytes("") << v << bytes("[Settings]\r\nNew=v\r\n");
        QTest::newRow("byte-order mark only")
            << bytes("\xEF\xBB\xBF") << v << bytes("\xEF\xBB\xBF[Settings]\r\nNew=v\r\n");
        QTest::newRow("duplicate key: first replaced")
            << bytes("[Settings]\r\nNew=1\r\nNew=2\r\n") << v << bytes("[Settings]\r\nNew=v\r\nNew=2\r\n");
        QTest::newRow("duplicate section: key added to the first")
            << bytes("[Settings]\r\nA=1\r\n[B]\r\n[Settings]\r\nC=3\r\n") << v
            << bytes("[Settings]\r\nA=1\r\nNew=v\r\n[B]\r\n[Settings]\r\nC=3\r\n");
        QTest::newRow("names matched without case")
            << bytes("[settings]\r\nnew=1\r\n") << v << bytes("[settings]\r\nnew=v\r\n");
        QTest::newRow("quoted value replaced whole")
            << bytes("[Settings]\r\nNew=\"old\"\r\n") << v << bytes("[Settings]\r\nNew=v\r\n");
        QTest::newRow("empty value filled")
            << bytes("[Settings]\r\nNew = \r\n") << v << bytes("[Settings]\r\nNew = v\r\n");
        QTest::newRow("Windows-1252 file stays 1252")
            << bytes("[Settings]\r\nName=M\xFCller\r\n") << QStringLiteral("Jürgen € 日本")
            << bytes("[Settings]\r\nName=M\xFCller\r\nNew=J\xFCrgen \x80 ??\r\n");
        QTest::newRow("Windows-1252 file's last accented value replaced by ASCII")
            << bytes("[Settings]\r\nA=1\r\nNew=M\xFCller\r\n") << QStringLiteral("C:\\VB\\VB.EXE")
            << bytes("[Settings]\r\nA=1\r\nNew=C:\\VB\\VB.EXE\r\n");
        QTest::newRow("UTF-8 file stays UTF-8")
            << bytes("[Settings]\r\nName=M\xC3\xBCller\r\n") << QStringLiteral("€")
            << bytes("[Settings]\r\nName=M\xC3\xBCller\r\nNew=\xE2\x82\xAC\r\n");
        QTest::newRow("no-break space in a Windows-1252 file")
            << bytes("[Settings]\r\nName=M\xFCller\r\n") << QStringLiteral("a\u00a0b\u00ffc")
            << bytes("[Settings]\r\nName=M\xFCller\r\nNew=a\xA0" "b\xFF" "c\r\n");
        // The original took a C string: what follows a NUL never reaches the file, nor the NUL.
        QTest::newRow("a NUL ends the written value")
            << bytes("[Settings]\r\n") << QString::fromUtf16(u"ab\0cd", 5) << bytes("[Settings]\r\nNew=ab\r\n");
        QTest::newRow("line breaks become blanks")
            << bytes("[Settings]\r\n") << QStringLiteral("a\r\nB=c\nd\re")
            << bytes("[Settings]\r\nNew=a B=c d e\r\n");
    }
    void writeKeepsOtherBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        m_sandbox.write(kFile, before);
        QVERIFY(WritePrivateProfileString("Settings", "New", value, kFile));
        QCOMPARE(m_sandbox.read(kFile), after);
    }

    void unicodeFiles_data()
    {
        QTest::addColumn<int>("unitBytes");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        // [Settings] is the last section and the text ends with a line ending, so the "key added"
        // rows can expect the new line simply appended.
        const QString file = QStringLiteral("; M\u00fcller\r\n[Settings]\r\nName = J\u00fcrgen \u20ac \U0001F600\r\nOther=1\r\n");
        const std::tuple<const char*, int, bool> encodings[] = {
            {"UTF-16 LE", 2, false}, {"UTF-16 BE", 2, true}, {"UTF-32 LE", 4, false}, {"UTF-32 BE", 4, true}};
        for (const auto& [name, unitBytes, bigEndian] : encodings) {
            QTest::addRow("%s: value replaced", name)
                << unitBytes << bigEndian << file << "Name" << QStringLiteral("\u65e5\u672c")
                << QStringLiteral("; M\u00fcller\r\n[Settings]\r\nName = \u65e5\u672c\r\nOther=1\r\n");
            QTest::addRow("%s: key added", name)
                << unitBytes << bigEndian << file << "New" << QStringLiteral("\u00e9")
                << file + QStringLiteral("New=\u00e9\r\n");
            // An empty text still produces the byte-order mark, so the file is two or four bytes
            // long. That mark alone must decide the encoding of the section added.
            QTest::addRow("%s: section added to a mark only", name)
                << unitBytes << bigEndian << QString() << "New" << QStringLiteral("\u00e9")
                << QStringLiteral("[Settings]\r\nNew=\u00e9\r\n");
        }
    }
    void unicodeFiles()
    {
        QFETCH(int, unitBytes);
        QFETCH(bool, bigEndian);
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, after);
        m_sandbox.write(kFile, unicodeFile(before, unitBytes, bigEndian));
        // The mark-only file has no Name to read.
        if (!before.isEmpty())
            QCOMPARE(readValue("Settings", "Name"), QStringLiteral("J\u00fcrgen \u20ac \U0001F600"));
        QVERIFY(WritePrivateProfileString("Settings", key, value, kFile));
        // The expected bytes come from the same helper as the input, so a lost mark, a swapped
        // byte order or a switch to UTF-8 each fails here.
        QCOMPARE(m_sandbox.read(kFile), unicodeFile(after, unitBytes, bigEndian));
        QCOMPARE(readValue("Settings", key), value);
    }

    // Reading is lenient with broken UTF-16 or UTF-32 and still finds the good lines, but writing
    // would have to encode the broken part anew and could not reproduce it. Every row therefore
    // expects k to be readable and the write to be refused.
    void brokenUnicodeFilesNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("readable");
        QTest::addColumn<QString>("reason");
        const QByteArray settings = unicodeFile(u"[S]\r\nk=v\r\n", 2, false);
        QTest::newRow("UTF-16, an odd byte at the end") << settings + 'x' << "v" << "UTF-16";
        // Removing the first two bytes drops the fragment's own byte-order mark, which belongs
        // only at a file's start. The bytes 00 D8 are then the little-endian unit D800, half of a
        // pair with no second half; the length 2 is given because the first byte is NUL.
        QTest::newRow("UTF-16, a lone surrogate")
            << settings + unicodeFile(u"j=", 2, false).sliced(2) + QByteArray("\x00\xD8", 2) << "v" << "UTF-16";
        // In big-endian order the last unit is 0x7F000000, far above 0x10FFFF, the highest Unicode
        // code point.
        QTest::newRow("UTF-32, a unit past Unicode")
            << unicodeFile(u"[S]\r\nk=v\r\n", 4, true) + QByteArray("\x7F\x00\x00\x00", 4) << "v" << "UTF-32";
    }
    void brokenUnicodeFilesNeverWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, readable);
        QFETCH(QString, reason);
        m_sandbox.write(kFile, file);
        QCOMPARE(readValue("S", "k"), readable);
        const WarningLog log;
        {
            const ProfileWriteBatch save(kFile); // which says why, whatever an earlier one said
            QVERIFY(!WritePrivateProfileString("S", "k", "new", kFile));
        }
        QCOMPARE(m_sandbox.read(kFile), file);
        QCOMPARE(log.messages(), QStringList{"Settings not saved in " + m_sandbox.path(kFile) + ": its "
                                             + reason + " text is broken and would not be written back as it was"});
    }

    void windows1252Table_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("codePoint");
        // The code page's 0x80-0x9F, where it differs from Latin-1; its five unassigned bytes
        // stand for the C1 controls.
        const int table[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        // Entry i belongs to byte 0x80 + i, so i = 0 ties byte 80 to U+20AC and i = 31 ties byte
        // 9F to U+0178.
        for (int i = 0; i < 32; ++i)
            QTest::addRow("0x%X", 0x80 + i) << 0x80 + i << table[i];
    }
    // Checks each byte in both directions: read as its character, then written under a new key,
    // where the same single byte must come out.
    void windows1252Table()
    {
        QFETCH(int, byte);
        QFETCH(int, codePoint);
        // The 0xFF makes the file Windows-1252 whatever the byte is.
        const QByteArray file = "[S]\r\nk=" + QByteArray(1, char(byte)) + "\r\nmark=\xFF\r\n";
        m_sandbox.write(kFile, file);
        QCOMPARE(readValue("S", "k"), QString(QChar(char16_t(codePoint))));
        QVERIFY(WritePrivateProfileString("S", "back", QString(QChar(char16_t(codePoint))), kFile));
        QCOMPARE(m_sandbox.read(kFile), file + "back=" + char(byte) + "\r\n");
    }

    void outsideWindows1252IsOneQuestionMark_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("ideograph") << QStringLiteral("a\u65e5b") << QByteArray("a?b");
        QTest::newRow("emoji, a surrogate pair") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("two emoji") << QStringLiteral("\U0001F600\U0001F601") << QByteArray("??");
    }
    void outsideWindows1252IsOneQuestionMark()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, stored);
        m_sandbox.write(kFile, "[S]\r\nmark=\xFF\r\n");
        QVERIFY(WritePrivateProfileString("S", "k", value, kFile));
        QCOMPARE(m_sandbox.read(kFile), "[S]\r\nmark=\xFF\r\nk=" + stored + "\r\n");
    }

    void newFileAndFolder()
    {
        // With the profile folder itself gone, the write has to create both the folder and the
        // file. A new file is UTF-8 without a byte-order mark and uses CRLF.
        QVERIFY(QDir(m_sandbox.profileDir()).removeRecursively());
        QVERIFY(WritePrivateProfileString("Settings", "Path", QStringLiteral("C:\\Müller"), kFile));
        QCOMPARE(m_sandbox.read(kFile), bytes("[Settings]\r\nPath=C:\\M\xC3\xBCller\r\n"));
        QCOMPARE(readValue("Settings", "Path"), QStringLiteral("C:\\Müller"));
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");
        const QByteArray plain = "[S]\r\nk=1\r\n";
        const QByteArray windows1252 = "[S]\r\nk=M\xfcller\r\n";
        // Names the file's encoding cannot hold would be written as '?' and never found again.
        QTest::newRow("lone surrogate in key") << "S" << QString(QChar(0xD800)) << plain;
        QTest::newRow("key outside Windows-1252") << "S" << QStringLiteral("\u65e5\u672c") << windows1252;
        QTest::newRow("empty section") << "" << "k" << plain;
        QTest::newRow("] in section") << "a]b" << "k" << plain;
        QTest::newRow("line break in section") << "a\nb" << "k" << plain;
        QTest::newRow("empty key") << "S" << " " << plain;
        QTest::newRow("= in key") << "S" << "a=b" << plain;
        QTest::newRow("key like a section") << "S" << "[a" << plain;
        QTest::newRow("key like a comment") << "S" << ";a" << plain;
        QTest::newRow("line break in key") << "S" << "a\r\nb" << plain;
        QTest::newRow("NUL in key") << "S" << QString::fromUtf16(u"k\0x", 3) << plain;
        QTest::newRow("NUL in section") << QString::fromUtf16(u"S\0x", 3) << "k" << plain;
    }
    void refusedNames()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        m_sandbox.write(kFile, file);
        QVERIFY(!WritePrivateProfileString(section, key, "v", kFile));
        QCOMPARE(m_sandbox.read(kFile), file);
    }

    void windows1252FileNeverTurnsUtf8()
    {
        // The file is Windows-1252 only through the bytes of k's value; the ones of "other" happen
        // to be valid UTF-8 too, and would change meaning if k's were replaced by plain text.
        const QByteArray before = "[S]\r\nother=\xc3\xbc\r\nk=M\xfcller\r\n";
        m_sandbox.write(kFile, before);
        // The bytes C3 BC read as two characters while the file counts as Windows-1252; as UTF-8
        // they would be a single ü.
        QCOMPARE(readValue("S", "other"), QStringLiteral("\u00c3\u00bc"));
        // With M\xFCller replaced by ASCII, C3 BC would be the only bytes above ASCII left. The
        // file would then pass as UTF-8 and the value of "other" would change unasked, so the
        // write is refused.
        QVERIFY(!WritePrivateProfileString("S", "k", "plain", kFile));
        QCOMPARE(m_sandbox.read(kFile), before);
        // Here the new value brings its own byte F6, which is not valid UTF-8 before an 'l'. The
        // file stays Windows-1252 and the write goes through.
        QVERIFY(WritePrivateProfileString("S", "k", QStringLiteral("M\u00f6ller"), kFile));
        QCOMPARE(readValue("S", "other"), QStringLiteral("\u00c3\u00bc"));
    }

    void failedWriteKeepsOldFile()
    {
        // Permissions do not stop root, a file size limit stops everyone: the new file cannot be
        // written whole, and the write must say so and leave the old one.
        const QByteArray before = "[S]\r\nk=old\r\n";
        m_sandbox.write(kFile, before);
        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit small = saved;
        // Lowers only the soft limit. The hard one stays, so the old value can be set again
        // without privileges.
        small.rlim_cur = 1024;
        // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write call fail with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        // The 4,096 characters cannot fit into a file limited to 1,024 bytes.
        const bool written = WritePrivateProfileString("S", "k", QString(4096, u'x'), kFile);
        // The limit applies to every file this process writes, test output included, so it is
        // lifted before the checks, any of which may return early.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!written);
        QCOMPARE(m_sandbox.read(kFile), before);
        // A partly written replacement file must not stay behind in the folder either.
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files), QStringList{kFile});
    }

    void permissionFailures_data()
    {
        QTest::addColumn<bool>("lockFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("unreadable file") << false;
    }
    void permissionFailures()
    {
        QFETCH(bool, lockFolder);
        if (geteuid() == 0)
            QSKIP("running as root: permissions stop nothing (failedWriteKeepsOldFile covers failed writes)");
        const QByteArray before = "[S]\r\nk=old\r\n";
        m_sandbox.write(kFile, before);
        const QString target = lockFolder ? m_sandbox.profileDir() : m_sandbox.path(kFile);
        const QFile::Permissions permissions = QFile::permissions(target);
        // A folder without write permission still lets its files be read, but no new file can be
        // made in it. The other row takes every permission from the settings file itself.
        QVERIFY(QFile::setPermissions(target, lockFolder ? QFile::ReadOwner | QFile::ExeOwner
                                                         : QFile::Permissions()));
        const QString read = readValue("S", "k");
        const bool written = WritePrivateProfileString("S", "k", "new", kFile);
        // Both results are collected first and judged only after the permissions are back; an
        // early return would leave a sandbox that cannot be read or cleaned up, and the later byte
        // comparison would fail.
        QFile::setPermissions(target, permissions);

        QCOMPARE(read, lockFolder ? QStringLiteral("old") : kDefault);
        // In the second row the read fell back to the default, yet the write must not take the
        // file for an empty one and replace it.
        QVERIFY(!written);
        QCOMPARE(m_sandbox.read(kFile), before);
    }

    // Arbitrary bytes must neither stop a read nor be lost in a write. Each row is read once, then
    // given a new section at its end.
    void garbage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        QRandomGenerator random(1994);
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        // fillRange counts 32-bit numbers, not bytes: 65,536 / 4 = 16,384.
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);

        // The first [S] has NULs before it and must not count as a section. If it did, the second
        // would be an unseen duplicate and k would not be found.
        QTest::newRow("NUL bytes")
            << bytes("\0\0[S]\0\r\n[S]\r\n\0=\0\r\nk=1\0\r\n") << "k" << "1";
        QTest::newRow("only NUL bytes") << QByteArray(4096, '\0') << "k" << "dflt";
        QTest::newRow("binary noise") << noise << "k" << "dflt";
        // Ten megabytes stay below the size limit, so the line is read and its value cut to 124
        // characters. The next row checks that a key behind such a line is still reached.
        QTest::newRow("10 MB line")
            << "[S]\r\nk=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\nafter=1" << "k" << QString(124, u'x');
        QTest::newRow("after a 10 MB line")
            << "[S]\r\nk=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\nafter=1" << "after" << "1";
    }
    void garbage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        m_sandbox.write(kFile, file);
        QCOMPARE(readValue("S", key), expected);
        QVERIFY(WritePrivateProfileString("Quillbar Test", "k", "v", kFile));
        QCOMPARE(readValue("Quillbar Test", "k"), QStringLiteral("v"));
        // Everything that was there must remain, byte for byte, in front of the added section.
        QVERIFY(m_sandbox.read(kFile).startsWith(file));
    }

    void fileNameWithoutCase()
    {
        m_sandbox.write(QStringLiteral("vb.ini"), "[Visual Basic]\r\nvbpath=C:\\VB\r\n");
        QCOMPARE(readValue("Visual Basic", "vbpath", "VB.INI"), QStringLiteral("C:\\VB"));
        QVERIFY(WritePrivateProfileString("Visual Basic", "RecentFile1", "A.MAK", "VB.INI"));
        // A file system that tells case apart would allow a second file named VB.INI; the write
        // has to find and use the existing one.
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files), QStringList{"vb.ini"});
        QCOMPARE(m_sandbox.read("vb.ini"), QByteArray("[Visual Basic]\r\nvbpath=C:\\VB\r\nRecentFile1=A.MAK\r\n"));
    }

    // A settings file kept elsewhere and linked in (as dotfile managers do) stays linked: the write
    // lands in the file the links lead to, through a chain of them too, and a dangling link gets its
    // file made.
    void writeThroughLinks_data()
    {
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("one link") << 1 << true;
        QTest::newRow("a link to a link") << 2 << true;
        QTest::newRow("a dangling link") << 1 << false;
    }

    void writeThroughLinks()
    {
        QFETCH(int, links);
        QFETCH(bool, fileThere);
        const QTemporaryDir elsewhere;
        const QString file = elsewhere.filePath(QStringLiteral("QBAR.INI"));
        if (fileThere) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("[S]\r\nk=old\r\n");
        }
        QString leadsTo = file;
        // Builds the chain from the file outwards. With links = 1 the loop does not run and the
        // profile name points straight at the file; with 2 it makes link1 first and the profile
        // name points at that.
        for (int n = 1; n < links; ++n) {
            const QString link = elsewhere.filePath(QStringLiteral("link%1").arg(n));
            QVERIFY(QFile::link(leadsTo, link));
            leadsTo = link;
        }
        QVERIFY(QFile::link(leadsTo, m_sandbox.path(kFile)));
        QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        // Renaming a new file over the profile path would replace the link by a plain file and cut
        // the connection to the real one.
        QVERIFY(QFileInfo(m_sandbox.path(kFile)).isSymLink());
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("[S]\r\nk=new\r\n"));
        // No file with .new in its name may be left beside the real file.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::System).filter(".new"), QStringList());
    }

    void nameWithFolderUsedAsGiven()
    {
        // The folder lies outside the profile folder, so a file landing in the wrong place can be
        // told apart.
        const QString folder = m_sandbox.profileDir() + QStringLiteral("/../elsewhere");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Other.ini");
        QVERIFY(WritePrivateProfileString("S", "k", "v", file));
        QCOMPARE(readValue("S", "k", file), QStringLiteral("v"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files), QStringList());
        // The same name without its folder is looked for in the profile folder, where there is no
        // such file.
        QCOMPARE(readValue("S", "k", QStringLiteral("Other.ini")), kDefault);
    }

    void concurrentWritersLoseNothing()
    {
        // Four instances add keys to the same file at once; each write replaces the whole file, so
        // without a lock one instance's write would drop keys another had just added.
        m_sandbox.write(kFile, "; hand-written\r\n[Other]\r\nkeep=1\r\n");
        const QStringList prefixes{"A", "B", "C", "D"};
        constexpr int kCount = 40;
        // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QProcess>> writers;
        for (const QString& prefix : prefixes) {
            auto& writer = writers.emplace_back(std::make_unique<QProcess>());
            // All four are started before any is waited for, so that their writes overlap. Each
            // gets the file, the section, its own prefix and the number of keys to add.
            writer->start(QStringLiteral(PROFILE_WRITER_PATH),
                          {m_sandbox.path(kFile), "Settings", prefix, QString::number(kCount)});
        }
        for (auto& writer : writers) {
            QVERIFY(writer->waitForFinished(60000));
            QCOMPARE(writer->exitCode(), 0);
        }
        // Looks up all 4 × 40 = 160 keys. One lost to another instance's write would read as the
        // default and name itself in the failure.
        for (const QString& prefix : prefixes) {
            for (int i = 1; i <= kCount; ++i)
                QCOMPARE(readValue("Settings", prefix + QString::number(i)),
                         prefix + QStringLiteral(" value ") + QString::number(i));
        }
        QVERIFY(m_sandbox.read(kFile).startsWith("; hand-written\r\n[Other]\r\nkeep=1\r\n[Settings]\r\n"));
        // Hidden files are listed too, so a forgotten lock or temporary file shows up.
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden), QStringList{kFile});
    }

    void heldLockFailsTheWriteAndKeepsTheFile()
    {
        const QByteArray before = "[S]\r\nk=old\r\n";
        m_sandbox.write(kFile, before);
        {
            // Takes the same lock file the write uses. While it is held the write has to give up
            // and return false, neither waiting for ever nor going ahead without the lock.
            QLockFile held(m_sandbox.path(kFile) + QStringLiteral(".lock"));
            QVERIFY(held.lock());
            QVERIFY(!WritePrivateProfileString("S", "k", "new", kFile));
            QCOMPARE(m_sandbox.read(kFile), before);
        }
        // The lock was released at the end of the block above, so the same call now succeeds: the
        // earlier failure leaves nothing that blocks later writes.
        QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        QCOMPARE(readValue("S", "k"), QStringLiteral("new"));
    }

    void lockLeftByACrashedInstanceIsTakenOver()
    {
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        const pid_t crashed = fork();
        // The child takes the lock and leaves through _exit, which skips destructors. An ordinary
        // return would run QLockFile's destructor and remove the file this test needs.
        if (crashed == 0) {
            QLockFile lock(m_sandbox.path(kFile) + QStringLiteral(".lock"));
            _exit(lock.lock() ? 0 : 1); // ends without unlocking, as a crash would
        }
        int status = 0;
        // Collects the child, not just its status: until then a finished process still occupies
        // its process number and could pass for a living owner.
        QCOMPARE(waitpid(crashed, &status, 0), crashed);
        QCOMPARE(status, 0);
        // Confirms that the stale lock is really there; without it the write below would prove
        // nothing.
        QVERIFY(QFile::exists(m_sandbox.path(kFile) + QStringLiteral(".lock")));

        QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        QCOMPARE(readValue("S", "k"), QStringLiteral("new"));
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden), QStringList{kFile});
    }

    // Decides when a lock file may be taken over if its content names no owner. Age alone is not
    // the rule: an empty file with nobody holding its flock is free at once, one whose flock is
    // held is not, even after ten seconds.
    void lockWithoutReadableOwner_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("takenOver");
        // An instance killed between creating the lock file and writing its owner leaves it empty,
        // and no process holds its flock any more; a live maker holds it from the start.
        QTest::newRow("empty, past the limit") << "empty" << 10 << true;
        QTest::newRow("empty, fresh, its maker gone") << "empty" << 0 << true;
        QTest::newRow("empty, its maker alive") << "empty, flock held" << 10 << false;
        QTest::newRow("no owner line, past the limit") << "garbage" << 10 << true;
        QTest::newRow("live owner, past the limit") << "live" << 10 << false;
    }
    void lockWithoutReadableOwner()
    {
        QFETCH(QString, holder);
        QFETCH(int, ageSeconds);
        QFETCH(bool, takenOver);
        const QByteArray before = "[S]\r\nk=old\r\n";
        m_sandbox.write(kFile, before);
        const QString lockPath = m_sandbox.path(kFile) + QStringLiteral(".lock");
        // Only the "live" row locks this object; in the others it stays idle and the lock file is
        // written by hand.
        QLockFile live(lockPath);
        if (holder == QLatin1String("live"))
            QVERIFY(live.lock());
        else
            m_sandbox.write(kFile + QStringLiteral(".lock"), holder.startsWith(u"empty") ? "" : "x\n");
        // Plays the part of the process that made the lock file. The flock belongs to this
        // descriptor, so it has to stay open until the write has returned; in rows without a flock
        // it is open but holds nothing.
        const int maker = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(maker >= 0);
        if (holder.endsWith(u"flock held"))
            QCOMPARE(::flock(maker, LOCK_EX | LOCK_NB), 0);
        QFile lockFile(lockPath);
        // ReadWrite does not truncate, so the owner data in the "live" row survives. The file must
        // be open for its time to be changed.
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        // Moves the modification time back, so a lock can look ten seconds old without the test
        // waiting.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        lockFile.close();

        const bool written = WritePrivateProfileString("S", "k", "new", kFile);
        ::close(maker);
        QCOMPARE(written, takenOver);
        QCOMPARE(readValue("S", "k"), takenOver ? QStringLiteral("new") : QStringLiteral("old"));
        const QStringList left = QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden);
        QStringList expected{kFile};
        // A lock that was respected must still be there, since removing it would let a third
        // instance in. One taken over is removed after the write.
        if (!takenOver)
            expected.append(kFile + QStringLiteral(".lock"));
        QCOMPARE(left, expected);
    }

    // Three writes meet a held lock. One by one, each waits for it and gives up, which makes three
    // waits; in a batch the first failure stands for all, which makes one.
    void batchWaitsForAHeldLockOnce_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("waits");
        QTest::newRow("in a batch") << true << 1;
        QTest::newRow("one by one") << false << 3;
    }
    void batchWaitsForAHeldLockOnce()
    {
        QFETCH(bool, batch);
        QFETCH(int, waits);
        const QByteArray before = "[S]\r\nk=old\r\n";
        m_sandbox.write(kFile, before);
        QStringList waited;
        const auto observeWaits =
            OverrideProfileLockWaitObserver([&waited](const QString& lockPath) { waited << lockPath; });
        {
            QLockFile held(m_sandbox.path(kFile) + QStringLiteral(".lock"));
            QVERIFY(held.lock());
            // Optional, so that one loop serves both rows. Being declared after the held lock it
            // is destroyed first, and the batch therefore ends while the lock is still taken.
            std::optional<ProfileWriteBatch> scope;
            if (batch)
                scope.emplace(kFile);
            for (const char* key : {"a", "b", "k"})
                QVERIFY(!WritePrivateProfileString("S", key, "new", kFile));
        }
        // Expects the lock's path once per wait, so both the number of waits and the file waited
        // for are checked.
        QCOMPARE(waited, QStringList(waits, m_sandbox.path(kFile) + QStringLiteral(".lock")));
        QCOMPARE(m_sandbox.read(kFile), before);
    }

    void batchHoldsTheLockUntilItEnds()
    {
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        const QString lockPath = m_sandbox.path(kFile) + QStringLiteral(".lock");
        {
            const ProfileWriteBatch batch(kFile);
            QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
            {
                // A batch inside another on the same file joins it. Its end must neither write the
                // file nor release the lock, as the checks below it show.
                const ProfileWriteBatch nested(kFile);
                QVERIFY(WritePrivateProfileString("S", "j", "1", kFile));
            }
            // The writes are the batch's: read back inside it, in the file only once it ends.
            QCOMPARE(readValue("S", "k"), QStringLiteral("new"));
            QCOMPARE(readValue("S", "j"), QStringLiteral("1"));
            QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=old\r\n"));
            QLockFile other(lockPath);
            // A timeout of 0 asks once and returns. The error then tells that somebody holds the
            // lock, and not that the lock file could not be made.
            QVERIFY(!other.tryLock(0));
            QCOMPARE(other.error(), QLockFile::LockFailedError);
        }
        QVERIFY(!QFile::exists(lockPath));
        // Both writes arrive together when the outer batch ends, with j placed after the replaced
        // k.
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=new\r\nj=1\r\n"));
    }

    void deleteKey_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("readsAs");
        QTest::newRow("a key among others")
            << bytes("[S]\r\nA=1\r\n  k = v \r\nB=2\r\n[T]\r\nk=3\r\n") << "k" << bytes("[S]\r\nA=1\r\nB=2\r\n[T]\r\nk=3\r\n") << kDefault;
        QTest::newRow("the last line, without a line ending") << bytes("[S]\r\nA=1\r\nk=v") << "K" << bytes("[S]\r\nA=1\r\n") << kDefault;
        QTest::newRow("LF lines") << bytes("[S]\nk=v\nA=1\n") << "k" << bytes("[S]\nA=1\n") << kDefault;
        QTest::newRow("an empty value") << bytes("[S]\r\nk=\r\nA=1\r\n") << "k" << bytes("[S]\r\nA=1\r\n") << kDefault;
        QTest::newRow("a duplicate: the first, as a write replaces it")
            << bytes("[S]\r\nk=1\r\nk=2\r\n") << "k" << bytes("[S]\r\nk=2\r\n") << "2";
        QTest::newRow("a missing key: the file as it was") << bytes("[S]\r\nA=1\r\n") << "k" << bytes("[S]\r\nA=1\r\n") << kDefault;
        QTest::newRow("a key of another section stays") << bytes("[T]\r\nk=1\r\n") << "k" << bytes("[T]\r\nk=1\r\n") << kDefault;
        QTest::newRow("no file: none made") << QByteArray() << "k" << QByteArray() << kDefault;
    }
    void deleteKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        QFETCH(QString, readsAs);
        if (!before.isNull())
            m_sandbox.write(kFile, before);
        QVERIFY(WritePrivateProfileString("S", key, nullptr, kFile));
        QCOMPARE(m_sandbox.read(kFile), after);
        QCOMPARE(QFile::exists(m_sandbox.path(kFile)), !before.isNull());
        QCOMPARE(readValue("S", key), readsAs);
    }

    // What the program only moves comes back byte for byte: a read would cut it to 124 characters,
    // take off its quotes and end it at a NUL.
    void copyKeepsTheValueAsItStands_data()
    {
        QTest::addColumn<QByteArray>("file");  // with %1 for the value copied
        QTest::addColumn<QByteArray>("value"); // as the file holds it
        QTest::addColumn<int>("unicode");      // 0: the bytes as they are; 2: UTF-16 LE
        const QByteArray plain = "[S]\r\nto=old\r\nfrom=%1\r\n";
        QTest::newRow("208 characters") << plain << QByteArray(208, 'x') << 0;
        QTest::newRow("4,054 characters") << plain << "/home/you/" + QByteArray(4044, 'd') << 0;
        QTest::newRow("blanks inside double quotes") << plain << QByteArray("\"C.MAK  \"") << 0;
        QTest::newRow("blanks inside single quotes") << plain << QByteArray("'  D.MAK'") << 0;
        QTest::newRow("doubled quotes") << plain << QByteArray("\"\"/opt/my vb/vb\"\"") << 0;
        QTest::newRow("a NUL inside") << plain << bytes("ab\0cd") << 0;
        QTest::newRow("Windows-1252") << plain << QByteArray("M\xFCller \x80.MAK") << 0;
        QTest::newRow("UTF-16") << plain << QStringLiteral("\u65e5\u672c \U0001F600.MAK").toUtf8() << 2;
        QTest::newRow("to a new key") << QByteArray("[S]\r\nfrom=%1\r\n") << QByteArray(130, 'y') << 0;
    }
    void copyKeepsTheValueAsItStands()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, value);
        QFETCH(int, unicode);
        const auto inFile = [unicode](const QByteArray& text) {
            return unicode ? unicodeFile(QString::fromUtf8(text), unicode, false) : text;
        };
        QByteArray before = file;
        before.replace("%1", value);
        m_sandbox.write(kFile, inFile(before));
        QVERIFY(CopyPrivateProfileString("S", "from", "to", kFile));
        QByteArray expected = file.contains("to=old") ? file : "[S]\r\nfrom=%1\r\nto=%1\r\n";
        expected.replace("%1", value).replace("to=old", "to=" + value);
        QCOMPARE(m_sandbox.read(kFile), inFile(expected));
    }

    void copyOfAMissingKeyDeletesTheTarget()
    {
        m_sandbox.write(kFile, "[S]\r\nA=1\r\nto=old\r\n");
        QVERIFY(CopyPrivateProfileString("S", "from", "to", kFile));
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nA=1\r\n"));
    }

    // Whatever stands in the lock file's place, the save fails at once, with one line saying what it
    // is, and nothing is opened that could block it: a FIFO's open would wait for a writer for ever.
    void lockFileNotRegular_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << "its lock file %1 is a folder";
        QTest::newRow("a FIFO") << "fifo" << "its lock file %1 is not a regular file";
        QTest::newRow("a socket") << "socket" << "its lock file %1 is not a regular file";
        QTest::newRow("a device") << "device" << "its lock file %1 is not a regular file";
        QTest::newRow("a link to a file elsewhere") << "link" << "its lock file %1 is a symbolic link";
        QTest::newRow("a link to a device") << "device link" << "its lock file %1 is a symbolic link";
        QTest::newRow("a dangling link") << "dangling link" << "its lock file %1 is a symbolic link";
    }
    void lockFileNotRegular()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray before = "[S]\r\nk=v\r\n";
        m_sandbox.write(kFile, before);
        const QString lockPath = m_sandbox.path(kFile) + QStringLiteral(".lock");
        const QByteArray lockName = QFile::encodeName(lockPath);
        const QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("mine");
        victimFile.close();
        int socketFd = -1;
        if (kind == u"folder") {
            QVERIFY(QDir().mkdir(lockPath));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(lockName.constData(), 0600), 0);
        } else if (kind == u"socket") {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(lockName.size() < qsizetype(sizeof address.sun_path));
            std::memcpy(address.sun_path, lockName.constData(), std::size_t(lockName.size()));
            QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        } else if (kind == u"device") {
            if (::mknod(lockName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("a device node can be made only with the right to (as root)");
        } else {
            const QString target = kind == u"link" ? victim : kind == u"device link" ? QStringLiteral("/dev/null")
                                                                                      : elsewhere.filePath("gone");
            QVERIFY(QFile::link(target, lockPath));
        }
        // Should the layer open a FIFO, the watchdog opens its other end, so that the test ends
        // and fails rather than hang.
        std::atomic<bool> finished{false};
        std::atomic<bool> unblocked{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 1000 && !finished; ++i)
                QThread::msleep(10);
            if (!finished && kind == u"fifo") {
                unblocked = true;
                ::close(::open(lockName.constData(), O_WRONLY | O_NONBLOCK));
            }
        });
        int waits = 0;
        const auto observeWaits = OverrideProfileLockWaitObserver([&waits](const QString&) { ++waits; });
        bool written = true;
        QStringList messages;
        {
            const WarningLog log;
            {
                const ProfileWriteBatch save(kFile);
                written = WritePrivateProfileString("S", "k", "new", kFile);
            }
            messages = log.messages();
        }
        finished = true;
        watchdog.join();
        if (socketFd >= 0)
            ::close(socketFd);
        QFileInfo lockInfo(lockPath);
        const bool stillThere = lockInfo.exists() || lockInfo.isSymLink();
        QDir().rmdir(lockPath);
        QFile::remove(lockPath);
        QVERIFY(!unblocked);
        QVERIFY(!written);
        QCOMPARE(waits, 0); // nobody's lock: nothing to wait for
        QCOMPARE(messages, QStringList{"Settings not saved in " + m_sandbox.path(kFile) + ": "
                                       + reason.replace(QStringLiteral("%1"), lockPath)});
        QCOMPARE(m_sandbox.read(kFile), before);
        QVERIFY(stillThere); // not removed: it is not the layer's
        QVERIFY(victimFile.open(QIODevice::ReadOnly));
        QCOMPARE(victimFile.readAll(), QByteArray("mine"));
    }

    // Where the file system has no unnamed files (NFS), the new copy is named from the start; a
    // file or a link already at that name, left by a killed save or planted, must neither fail the
    // save nor be written through.
    void temporaryNameTakenOver_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<QString>("atTemporaryName");
        for (const bool unnamed : {true, false}) {
            const char* how = unnamed ? "unnamed" : "without O_TMPFILE";
            QTest::addRow("%s, nothing there", how) << unnamed << "";
            QTest::addRow("%s, a killed save's copy", how) << unnamed << "file";
            QTest::addRow("%s, a link to another file", how) << unnamed << "link";
            QTest::addRow("%s, a dangling link", how) << unnamed << "dangling link";
        }
    }
    void temporaryNameTakenOver()
    {
        QFETCH(bool, unnamedFiles);
        QFETCH(QString, atTemporaryName);
        const auto noUnnamedFiles = OverrideUnnamedFilesMissing(!unnamedFiles);
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        const QString temporary = m_sandbox.path(kFile) + QStringLiteral(".new");
        const QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("mine");
        victimFile.close();
        if (atTemporaryName == u"file")
            m_sandbox.write(kFile + QStringLiteral(".new"), "[S]\r\nk=half");
        else if (atTemporaryName == u"link")
            QVERIFY(QFile::link(victim, temporary));
        else if (atTemporaryName == u"dangling link")
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("made")), temporary));

        QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=new\r\n"));
        QVERIFY(!QFileInfo(m_sandbox.path(kFile)).isSymLink());
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{kFile});
        QVERIFY(victimFile.open(QIODevice::ReadOnly));
        QCOMPARE(victimFile.readAll(), QByteArray("mine"));
        QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("made"))));
    }

    // The lock is let go only once the new file is in place: another instance taking it in between
    // would read the old file and undo this save.
    void lockHeldUntilTheFileIsInPlace_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("a batch") << true;
        QTest::newRow("a single write") << false;
    }
    void lockHeldUntilTheFileIsInPlace()
    {
        QFETCH(bool, batch);
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        const QByteArray lockName = QFile::encodeName(m_sandbox.path(kFile) + QStringLiteral(".lock"));
        std::atomic<int> replaces{0};
        std::atomic<bool> lockFree{false};
        QList<QByteArray> seen; // the file as it stood when each copy was about to replace it
        const auto observe = OverrideProfileReplaceObserver([&](const QString&) {
            ++replaces;
            const int probe = ::open(lockName.constData(), O_RDONLY | O_CLOEXEC);
            lockFree = lockFree || probe < 0 || ::flock(probe, LOCK_EX | LOCK_NB) == 0;
            if (probe >= 0)
                ::close(probe);
            seen << m_sandbox.read(kFile);
        });
        {
            std::optional<ProfileWriteBatch> scope;
            if (batch)
                scope.emplace(kFile);
            QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
            QVERIFY(WritePrivateProfileString("S", "j", "1", kFile) || !batch);
        }
        QCOMPARE(replaces.load(), batch ? 1 : 2);
        QList<QByteArray> expected{"[S]\r\nk=old\r\n"};
        if (!batch)
            expected << "[S]\r\nk=new\r\n";
        QCOMPARE(seen, expected);
        QVERIFY(!lockFree);
        QVERIFY(!QFile::exists(QFile::decodeName(lockName)));
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=new\r\nj=1\r\n"));
    }

    // fsync on a busy disk takes seconds: meanwhile the window's thread must go on with its events
    // (paints, the window manager's pings), so the copy is put in place on another thread.
    void eventsRunWhileTheFileIsPutInPlace()
    {
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        QObject receiver;
        std::atomic<bool> delivered{false};
        std::atomic<bool> replacedElsewhere{false};
        const auto observe = OverrideProfileReplaceObserver([&](const QString&) {
            replacedElsewhere = QThread::currentThread() != receiver.thread();
            QMetaObject::invokeMethod(&receiver, [&delivered] { delivered = true; }, Qt::QueuedConnection);
            for (int i = 0; i < 500 && !delivered; ++i)
                QThread::msleep(10);
        });
        {
            const ProfileWriteBatch save(kFile);
            QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        }
        QVERIFY(replacedElsewhere);
        QVERIFY(delivered);
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=new\r\n"));
    }

    // A save begun by an event that runs during the replace (a drop, say) waits for the file to be
    // in place and goes on under the same lock: taking the lock anew, it would wait for itself.
    void saveBegunWhileTheFileIsPutInPlace()
    {
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        QObject receiver;
        bool posted = false;
        bool inner = false;
        const auto observe = OverrideProfileReplaceObserver([&](const QString&) {
            if (std::exchange(posted, true))
                return;
            QMetaObject::invokeMethod(
                &receiver, [&inner] { inner = WritePrivateProfileString("S", "j", "1", kFile); }, Qt::QueuedConnection);
        });
        int waits = 0;
        const auto observeWaits = OverrideProfileLockWaitObserver([&waits](const QString&) { ++waits; });
        {
            const ProfileWriteBatch save(kFile);
            QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        }
        QCoreApplication::processEvents(); // in case the event came only after the save
        QVERIFY(inner);
        QCOMPARE(waits, 0);
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=new\r\nj=1\r\n"));
        QCOMPARE(QDir(m_sandbox.profileDir()).entryList(QDir::Files | QDir::Hidden), QStringList{kFile});
    }

    // A file the user may not write is not replaced, though the folder would let the rename through;
    // one that is replaced keeps its mode, owner and group.
    void readOnlyFileNotReplaced()
    {
        if (geteuid() == 0)
            QSKIP("running as root: every file is writable (ownerAndModeKept covers root)");
        const QByteArray before = "[S]\r\nk=old\r\n";
        m_sandbox.write(kFile, before);
        QVERIFY(QFile::setPermissions(m_sandbox.path(kFile), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const WarningLog log;
        QVERIFY(!WritePrivateProfileString("S", "k", "new", kFile));
        QCOMPARE(m_sandbox.read(kFile), before);
        QCOMPARE(QFile::permissions(m_sandbox.path(kFile)), QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(log.messages(), QStringList{"Settings not saved in " + m_sandbox.path(kFile)
                                             + ": the file is not writable (Permission denied)"});
    }

    void ownerAndModeKept()
    {
        m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        const QByteArray name = QFile::encodeName(m_sandbox.path(kFile));
        QCOMPARE(::chmod(name.constData(), 0640), 0);
        // As root the file can be given to another user, as a file root's sudo made stays root's.
        const uid_t owner = geteuid() == 0 ? 4321 : geteuid();
        const gid_t group = geteuid() == 0 ? 4321 : getegid();
        QCOMPARE(::chown(name.constData(), owner, group), 0);
        QVERIFY(WritePrivateProfileString("S", "k", "new", kFile));
        QCOMPARE(m_sandbox.read(kFile), QByteArray("[S]\r\nk=new\r\n"));
        struct stat status {};
        QCOMPARE(::stat(name.constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0640));
        QCOMPARE(status.st_uid, owner);
        QCOMPARE(status.st_gid, group);
    }

    // Inside a read batch a load takes one state of each file: another program's change between
    // two of its reads is seen after the batch, the program's own writes at once.
    void readBatchSeesOneStateOfEachFile_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("fileAtFirst");
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("after");
        QTest::newRow("another program rewrites it") << Change::OtherProgramRewrites << true << "old" << "other";
        QTest::newRow("another program makes it") << Change::OtherProgramMakes << false << kDefault << "other";
        QTest::newRow("another program removes it") << Change::OtherProgramRemoves << true << "old" << kDefault;
        QTest::newRow("a write of its own") << Change::Write << true << "own" << "own";
        QTest::newRow("a write of its own makes it") << Change::Write << false << "own" << "own";
        QTest::newRow("a batch of writes of its own") << Change::WriteBatch << true << "own" << "own";
        QTest::newRow("a nested read batch ends") << Change::NestedBatchEnds << true << "old" << "other";
    }

    void readBatchSeesOneStateOfEachFile()
    {
        QFETCH(Change, change);
        QFETCH(bool, fileAtFirst);
        QFETCH(QString, inside);
        QFETCH(QString, after);
        if (fileAtFirst)
            m_sandbox.write(kFile, "[S]\r\nk=old\r\n");
        {
            const ProfileReadBatch reads;
            QCOMPARE(readValue("S", "k"), fileAtFirst ? QStringLiteral("old") : kDefault);
            QCOMPARE(ProfileFileExists(kFile), fileAtFirst);
            switch (change) {
            case Change::OtherProgramRewrites:
            case Change::OtherProgramMakes:
                m_sandbox.write(kFile, "[S]\r\nk=other\r\n");
                break;
            case Change::OtherProgramRemoves:
                QVERIFY(QFile::remove(m_sandbox.path(kFile)));
                break;
            case Change::Write:
                QVERIFY(WritePrivateProfileString("S", "k", "own", kFile));
                break;
            case Change::WriteBatch: {
                const ProfileWriteBatch batch(kFile);
                QVERIFY(WritePrivateProfileString("S", "k", "own", kFile));
                break;
            }
            case Change::NestedBatchEnds: {
                const ProfileReadBatch nested;
                QCOMPARE(readValue("S", "k"), QStringLiteral("old"));
                m_sandbox.write(kFile, "[S]\r\nk=other\r\n");
                break;
            }
            }
            QCOMPARE(readValue("S", "k"), inside);
            QCOMPARE(ProfileFileExists(kFile), inside != kDefault);
        }
        QCOMPARE(readValue("S", "k"), after);
    }

private:
    ProfileSandbox m_sandbox;
};

// Only a core application object is created, so these tests run without a display.
QTEST_GUILESS_MAIN(ProfileTest)
#include "test_profile.moc"
