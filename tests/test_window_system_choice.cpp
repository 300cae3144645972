#include "platform/window_system/window_system_choice.h"

#include <QByteArrayList>
#include <QTest>

#include <vector>

class TestWindowSystemChoice final : public QObject {
    Q_OBJECT
private slots:
    void x11IsChosenOnlyWhenTheUserChoseNothing_data();
    void x11IsChosenOnlyWhenTheUserChoseNothing();
    void theUsersOwnChoiceIsNeverOverridden_data();
    void theUsersOwnChoiceIsNeverOverridden();
    void aMissingDisplayIsNamed_data();
    void aMissingDisplayIsNamed();
    void theCompositorIsLookedForWhereWaylandLooks_data();
    void theCompositorIsLookedForWhereWaylandLooks();
};

void TestWindowSystemChoice::x11IsChosenOnlyWhenTheUserChoseNothing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::newRow("X display, nothing chosen") << "" << ":0" << QStringList{} << "xcb";
    QTest::newRow("other arguments choose nothing") << "" << ":1" << QStringList{"-reverse", "xcb"} << "xcb";
    QTest::newRow("no X display") << "" << "" << QStringList{} << "";
    QTest::newRow("chosen in the environment") << "wayland" << ":0" << QStringList{} << "";
    QTest::newRow("chosen by argument") << "" << ":0" << QStringList{"-platform", "wayland"} << "";
    QTest::newRow("chosen by argument, two dashes") << "" << ":0" << QStringList{"--platform", "wayland"} << "";
}

void TestWindowSystemChoice::x11IsChosenOnlyWhenTheUserChoseNothing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QCOMPARE(PlatformToChoose(chosen, display, arguments), platform);
}

void TestWindowSystemChoice::theUsersOwnChoiceIsNeverOverridden_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("platformAfter");
    QTest::newRow("nothing chosen") << QByteArray() << QByteArrayList{} << QByteArray("xcb");
    QTest::newRow("wayland in the environment") << QByteArray("wayland") << QByteArrayList{} << QByteArray("wayland");
    QTest::newRow("offscreen in the environment") << QByteArray("offscreen") << QByteArrayList{} << QByteArray("offscreen");
    QTest::newRow("wayland by argument") << QByteArray() << QByteArrayList{"-platform", "wayland"} << QByteArray();
}

void TestWindowSystemChoice::theUsersOwnChoiceIsNeverOverridden()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, platformAfter);
    qputenv("DISPLAY", ":0");
    if (chosen.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", chosen);
    QByteArrayList argumentsKept{"quillbar"};
    argumentsKept += arguments;
    std::vector<char*> argv;
    for (QByteArray& argument : argumentsKept)
        argv.push_back(argument.data());
    const bool chose = ChooseWindowSystem(int(argv.size()), argv.data());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platformAfter);
    QCOMPARE(chose, chosen.isEmpty() && arguments.isEmpty());
    if (chose) {
        ForgetPlatformChoice();
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
}

void TestWindowSystemChoice::aMissingDisplayIsNamed_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("missing");
    const QString neither = QStringLiteral("needs an X11 or Wayland display, and neither DISPLAY nor WAYLAND_DISPLAY is set");
    const QString noX = QStringLiteral("needs an X11 display (QT_QPA_PLATFORM=xcb), and DISPLAY is not set");
    QTest::newRow("no display at all") << "" << "" << "" << QStringList{} << neither;
    QTest::newRow("an X display") << "" << ":0" << "" << QStringList{} << "";
    QTest::newRow("a Wayland display only") << "" << "" << "wayland-0" << QStringList{} << "";
    QTest::newRow("X11 chosen, no X display") << "xcb" << "" << "wayland-0" << QStringList{} << noX;
    QTest::newRow("X11 chosen with options") << "xcb:nograb" << "" << "" << QStringList{} << noX;
    QTest::newRow("X11 chosen by argument") << "" << "" << "wayland-0" << QStringList{"-platform", "xcb"} << noX;
    QTest::newRow("an X display as argument") << "xcb" << "" << "" << QStringList{"-display", ":1"} << "";
    QTest::newRow("offscreen needs none") << "offscreen" << "" << "" << QStringList{} << "";
    QTest::newRow("offscreen by argument") << "" << "" << "" << QStringList{"--platform", "offscreen"} << "";
    QTest::newRow("Wayland chosen is Qt's to try") << "wayland" << "" << "" << QStringList{} << "";
}

void TestWindowSystemChoice::aMissingDisplayIsNamed()
{
    QFETCH(QString, chosen);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QStringList, arguments);
    QFETCH(QString, missing);
    QCOMPARE(MissingDisplay(chosen, display, wayland, arguments), missing);
}

void TestWindowSystemChoice::theCompositorIsLookedForWhereWaylandLooks_data()
{
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("socket");
    QTest::newRow("a name") << "wayland-1" << "/run/user/1000" << "/run/user/1000/wayland-1";
    QTest::newRow("unset: the first") << "" << "/run/user/1000" << "/run/user/1000/wayland-0";
    QTest::newRow("an absolute path") << "/tmp/w/socket" << "" << "/tmp/w/socket";
    QTest::newRow("a name without the folder") << "wayland-1" << "" << "";
}

void TestWindowSystemChoice::theCompositorIsLookedForWhereWaylandLooks()
{
    QFETCH(QString, wayland);
    QFETCH(QString, runtimeDir);
    QFETCH(QString, socket);
    QCOMPARE(WaylandSocketPath(wayland, runtimeDir), socket);
}

QTEST_APPLESS_MAIN(TestWindowSystemChoice)
#include "test_window_system_choice.moc"
