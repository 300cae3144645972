#include "platform/window_system_choice.h"

#include <QTest>

class TestWindowSystemChoice final : public QObject {
    Q_OBJECT
private slots:
    void x11IsChosenOnlyWhenTheUserChoseNothing_data();
    void x11IsChosenOnlyWhenTheUserChoseNothing();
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

QTEST_APPLESS_MAIN(TestWindowSystemChoice)
#include "test_window_system_choice.moc"
