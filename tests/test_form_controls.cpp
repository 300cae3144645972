#include "platform/toolkit/form.h"
#include "platform/toolkit/ole_color.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <array>

namespace {
constexpr std::array<ControlSpec, 1> kControls{{
    {.name = "Label1", .kind = ControlKind::Label, .place = {0, 0, 600, 300}, .caption = "Label"},
}};
constexpr FormSpec kLayout{.caption = "Lookup", .clientWidthTwips = 1500, .clientHeightTwips = 900,
                           .backColor = 0, .controls = kControls};

// Set in the copy of this program that looks one control up and is expected to stop.
constexpr char kNameVariable[] = "LOOKUP_NAME";
constexpr char kTypeVariable[] = "LOOKUP_TYPE";

/// Looks up the control named in the environment, as a label or a combo box; 0 if it came back.
int lookUpFromTheEnvironment()
{
    const Form form(QStringLiteral("Lookup"), kLayout, BorderStyle::FixedDouble);
    const QByteArray name = qgetenv(kNameVariable);
    if (qgetenv(kTypeVariable) == "combo")
        form.control<QComboBox>(name.constData());
    else
        form.control<QLabel>(name.constData());
    return 0;
}
} // namespace

class TestFormControls final : public QObject {
    Q_OBJECT
private slots:
    void aControlOfTheLayoutIsFound();
    void aLookUpThatFindsNothingStopsTheProgram_data();
    void aLookUpThatFindsNothingStopsTheProgram();
    void aColourSetAgainIsShownInsideToo_data();
    void aColourSetAgainIsShownInsideToo();
};

void TestFormControls::aControlOfTheLayoutIsFound()
{
    const Form form(QStringLiteral("Lookup"), kLayout, BorderStyle::FixedDouble);
    QLabel* label = form.control<QLabel>("Label1");
    QCOMPARE(label->text(), QStringLiteral("Label"));
}

void TestFormControls::aLookUpThatFindsNothingStopsTheProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("misspelt name") << "Labl1" << "label"
                                   << "the window Lookup has no control Labl1 of type QLabel";
    QTest::newRow("another type") << "Label1" << "combo"
                                  << "the window Lookup has no control Label1 of type QComboBox";
}

void TestFormControls::aLookUpThatFindsNothingStopsTheProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kNameVariable), name);
    environment.insert(QString::fromLatin1(kTypeVariable), type);
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(copy.waitForFinished(30000));
    QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
    QVERIFY2(copy.readAllStandardError().contains(message.toUtf8()), qPrintable(message));
}

void TestFormControls::aColourSetAgainIsShownInsideToo_data()
{
    QTest::addColumn<OleColor>("first");
    QTest::addColumn<OleColor>("second");
    QTest::newRow("another colour") << OleColor(0x0000FF) << OleColor(0xFF0000);
    QTest::newRow("the same colour") << OleColor(0x0000FF) << OleColor(0x0000FF);
    QTest::newRow("a system colour after a plain one") << OleColor(0xC0C0C0) << OleColor(0x80000005);
}

void TestFormControls::aColourSetAgainIsShownInsideToo()
{
    QFETCH(OleColor, first);
    QFETCH(OleColor, second);
    QWidget window;
    QWidget* inside = new QWidget(&window);
    SetPaletteColor(window, QPalette::Window, first);
    SetPaletteColor(window, QPalette::Window, second);
    QCOMPARE(window.palette().color(QPalette::Window), ToQColor(second));
    QCOMPARE(inside->palette().color(QPalette::Window), ToQColor(second));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kNameVariable))
        return lookUpFromTheEnvironment();
    TestFormControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_form_controls.moc"
