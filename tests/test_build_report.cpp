#include "fake_vb/fake_vb_fixture.h"
#include "main_window/project_commands.h"
#include "platform/toolkit/picture_button.h"
#include "support/session_bus_fixture.h"
#include "support/warning_log.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <optional>

namespace {
constexpr int kProcessTimeout = 15000;

bool allPictureButtonsEnabled()
{
    MainWindow& form = Form1();
    return form.PicBtn1->isEnabled() && form.PicBtn2->isEnabled() && form.PicBtn3->isEnabled()
        && form.PicBtn4->isEnabled();
}

/// An environment variable set while the object lives.
struct Setting {
    Setting(const char* name, const QByteArray& value) : m_name(name) { qputenv(name, value); }
    ~Setting() { qunsetenv(m_name); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
    const char* m_name;
};
} // namespace

Q_DECLARE_METATYPE(SessionBusFixture::Service)

class TestBuildReport final : public QObject {
    Q_OBJECT
private slots:
    void theDesktopIsToldHowEachBuildEnded_data();
    void theDesktopIsToldHowEachBuildEnded();
    void withoutAServiceTheLineGoesToStandardError_data();
    void withoutAServiceTheLineGoesToStandardError();
    void theBuildsEndNeverWaitsForTheService();
    void aBuildThatCouldNotStartTellsNothingMore();

private:
    /// A makefile TOOL.MAK in the fake's folder with these key lines, the main window showing it
    /// and fake_vb as Visual Basic; returns the makefile's path.
    static QString prepare(const FakeVbFixture& fake, const QByteArray& keys)
    {
        const QString makefile = fake.dir() + QStringLiteral("/TOOL.MAK");
        QFile file(makefile);
        if (file.open(QIODevice::WriteOnly))
            file.write("TOOL.FRM\r\n" + keys + "IconForm=\"Form1\"\r\n");
        Form1().show();
        State().EXELevel = 1;
        State().VbExePath = fake.program();
        Form1().Filelist->setEditText(makefile);
        return makefile;
    }
};

void TestBuildReport::theDesktopIsToldHowEachBuildEnded_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("oldExecutable");
    QTest::addColumn<bool>("buildWrites");
    QTest::addColumn<QString>("sentence"); // %d: the fake's folder
    QTest::addColumn<int>("urgency");

    QTest::newRow("made") << QByteArray("ExeName=\"TOOL.EXE\"\r\n") << true << true
                          << "TOOL.MAK: %d/TOOL.EXE was made" << 1;
    QTest::newRow("made where there was none") << QByteArray("ExeName=\"TOOL.EXE\"\r\n") << false << true
                                               << "TOOL.MAK: %d/TOOL.EXE was made" << 1;
    QTest::newRow("not made: the old one stays") << QByteArray("ExeName=\"TOOL.EXE\"\r\n") << true << false
                                                 << "TOOL.MAK: %d/TOOL.EXE was not made" << 2;
    QTest::newRow("not made: none") << QByteArray("ExeName=\"TOOL.EXE\"\r\n") << false << false
                                    << "TOOL.MAK: %d/TOOL.EXE was not made" << 2;
    QTest::newRow("unknown: no ExeName") << QByteArray("Title=\"Tool\"\r\n") << false << true
                                         << "TOOL.MAK: the build has ended; which executable it makes is not known"
                                         << 1;
}

void TestBuildReport::theDesktopIsToldHowEachBuildEnded()
{
    QFETCH(QByteArray, keys);
    QFETCH(bool, oldExecutable);
    QFETCH(bool, buildWrites);
    QFETCH(QString, sentence);
    QFETCH(int, urgency);

    WindowFixture fixture;
    FakeVbFixture fake;
    const SessionBusFixture bus(SessionBusFixture::Service::Answering);
    QVERIFY(bus.ready());
    const WarningLog warnings;
    prepare(fake, keys);
    const QString executable = fake.dir() + QStringLiteral("/TOOL.EXE");
    const Setting buildTime("QUILLBAR_FAKE_VB_MS", "100");
    const std::optional<Setting> writes =
        buildWrites ? std::make_optional<Setting>("QUILLBAR_FAKE_VB_EXE", QFile::encodeName(executable)) : std::nullopt;
    sentence.replace(QStringLiteral("%d"), fake.dir());

    // Two builds, one notification each.
    for (int build = 1; build <= 2; ++build) {
        if (oldExecutable) {
            QFile old(executable);
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("MZ old");
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
            old.close();
        } else {
            QFile::remove(executable);
        }
        Compile();
        QVERIFY(Form1().Timer1.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(bus.calls().size(), build, kProcessTimeout);
        const QJsonObject call = bus.calls().last();
        QCOMPARE(call.value("summary").toString(), sentence);
        QCOMPARE(call.value("body").toString(), QString());
        QCOMPARE(call.value("hints").toObject().value("urgency").toInt(-1), urgency);
        QCOMPARE(call.value("hint_types").toObject().value("urgency").toString(), QStringLiteral("uchar"));
        QCOMPARE(call.value("hints").toObject().value("desktop-entry").toString(), QStringLiteral("quillbar"));
        QCOMPARE(call.value("app_icon").toString(), QStringLiteral("quillbar"));
        QCOMPARE(call.value("app_name").toString(), QStringLiteral("Visual Basic Quillbar"));
        QCOMPARE(call.value("replaces_id").toInt(-1), 0);
        QCOMPARE(call.value("expire_timeout").toInt(0), -1);
    }
    QCOMPARE(fake.invocations().size(), 2);
    QTest::qWait(200); // and no late third one
    QCOMPARE(bus.calls().size(), 2);
    QCOMPARE(warnings.messages(), QStringList());
}

void TestBuildReport::withoutAServiceTheLineGoesToStandardError_data()
{
    QTest::addColumn<std::optional<SessionBusFixture::Service>>("bus");
    QTest::newRow("no session bus") << std::optional<SessionBusFixture::Service>();
    QTest::newRow("no service on the bus") << std::make_optional(SessionBusFixture::Service::None);
    QTest::newRow("a service that refuses it") << std::make_optional(SessionBusFixture::Service::Refusing);
}

// The flow is the one of a build whose end is told: buttons back, Working gone, the project opened
// again; the line comes once, after it.
void TestBuildReport::withoutAServiceTheLineGoesToStandardError()
{
    QFETCH(std::optional<SessionBusFixture::Service>, bus);

    WindowFixture fixture;
    FakeVbFixture fake;
    std::optional<SessionBusFixture> session;
    if (bus) {
        session.emplace(*bus);
        QVERIFY(session->ready());
    }
    const QString makefile = prepare(fake, "ExeName=\"TOOL.EXE\"\r\n");
    const QString executable = fake.dir() + QStringLiteral("/TOOL.EXE");
    const Setting buildTime("QUILLBAR_FAKE_VB_MS", "100");
    const Setting writes("QUILLBAR_FAKE_VB_EXE", QFile::encodeName(executable));
    State().Reload = 1;
    const WarningLog warnings;

    Compile();
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
    QVERIFY(allPictureButtonsEnabled());
    QVERIFY(Working().isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), (QList<QStringList>{{"/M", makefile}, {makefile}}), kProcessTimeout);
    const QString line = QStringLiteral("TOOL.MAK: %1 was made").arg(executable);
    QTRY_COMPARE_WITH_TIMEOUT(warnings.messages(), QStringList{line}, kProcessTimeout);
    QTest::qWait(200);
    QCOMPARE(warnings.messages(), QStringList{line});
    QVERIFY(fixture.messages.empty());
    if (session && *bus == SessionBusFixture::Service::Refusing)
        QCOMPARE(session->calls().size(), 1);
}

// A service that does not answer (stopped): the build's end is all done before any answer could come.
void TestBuildReport::theBuildsEndNeverWaitsForTheService()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    const SessionBusFixture bus(SessionBusFixture::Service::Answering);
    QVERIFY(bus.ready());
    prepare(fake, "ExeName=\"TOOL.EXE\"\r\n");
    const Setting buildTime("QUILLBAR_FAKE_VB_MS", "100");
    const WarningLog warnings;
    QCOMPARE(::kill(pid_t(bus.servicePid()), SIGSTOP), 0);
    const auto goOn = qScopeGuard([&bus] { ::kill(pid_t(bus.servicePid()), SIGCONT); });

    Compile();
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
    QVERIFY(allPictureButtonsEnabled());
    QVERIFY(Working().isHidden());
    QCOMPARE(warnings.messages(), QStringList());
    QCOMPARE(bus.calls().size(), 0);

    ::kill(pid_t(bus.servicePid()), SIGCONT);
    QTRY_COMPARE_WITH_TIMEOUT(bus.calls().size(), 1, kProcessTimeout);
    QCOMPARE(bus.calls().first().value("hints").toObject().value("urgency").toInt(-1), 2);
    QTest::qWait(200);
    QCOMPARE(warnings.messages(), QStringList());
}

void TestBuildReport::aBuildThatCouldNotStartTellsNothingMore()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    const SessionBusFixture bus(SessionBusFixture::Service::Answering);
    QVERIFY(bus.ready());
    prepare(fake, "ExeName=\"TOOL.EXE\"\r\n");
    State().VbExePath = fake.dir() + QStringLiteral("/no-such-vb");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot start ")));

    Compile();
    QCOMPARE(fixture.messages.size(), std::size_t(1));
    QCOMPARE(fixture.messages.front().text, QStringLiteral("Please Close Visual Basic"));
    QVERIFY(!Form1().Timer1.isActive());
    BuildMonitorTick(); // a stray tick finds no build
    QTest::qWait(500);
    QCOMPARE(bus.calls().size(), 0);
}

QTEST_MAIN(TestBuildReport)
#include "test_build_report.moc"
