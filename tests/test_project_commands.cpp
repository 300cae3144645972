#include "fake_vb/fake_vb_fixture.h"
#include "main_window/project_commands.h"
#include "platform/programs/module_usage.h"
#include "platform/programs/program_start.h"
#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/ole_color.h"
#include "platform/toolkit/picture_button.h"
#include "support/process_state.h"
#include "support/window_fixture.h"
#include "support/wine_prefix_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

namespace {
constexpr int kProcessTimeout = 15000;

QList<bool> pictureButtonsEnabled()
{
    MainWindow& form = Form1();
    return {form.PicBtn1->isEnabled(), form.PicBtn2->isEnabled(), form.PicBtn3->isEnabled(),
            form.PicBtn4->isEnabled()};
}

/// How long fake_vb's builds last, while the object lives.
struct BuildTime {
    explicit BuildTime(const char* milliseconds) { qputenv("QUILLBAR_FAKE_VB_MS", milliseconds); }
    ~BuildTime() { qunsetenv("QUILLBAR_FAKE_VB_MS"); }
    BuildTime(const BuildTime&) = delete;
    BuildTime& operator=(const BuildTime&) = delete;
};

const QList<bool> kAllEnabled{true, true, true, true};
const QList<bool> kAllDisabled{false, false, false, false};
} // namespace

class TestProjectCommands final : public QObject {
    Q_OBJECT
private slots:
    void commandLinesFollowTheLevel_data();
    void commandLinesFollowTheLevel();
    void vbLoadStartsTheEnvironmentWithTheProject();
    void vbLoadShowsTheCommandLineForAnExplicitPath();
    void vbLoadShowsTheCommandLineOnlyForAnExplicitPath_data();
    void vbLoadShowsTheCommandLineOnlyForAnExplicitPath();
    void onlyVbLoadMinimizes_data();
    void onlyVbLoadMinimizes();
    void flagsAreOnOnlyWhenOne_data();
    void flagsAreOnOnlyWhenOne();
    void workingIsShownAndPaintedBeforeTheStart_data();
    void workingIsShownAndPaintedBeforeTheStart();
    void workingIsCentredAndTopmostAtItsLoadOnly();
    void workingSaysCompilingInArial24Centred();
    void vbLoadMinimizesOnlyWhenAskedAndOnlyOnSuccess_data();
    void vbLoadMinimizesOnlyWhenAskedAndOnlyOnSuccess();
    void aFailedStartShowsTheMessageAndChangesNothing_data();
    void aFailedStartShowsTheMessageAndChangesNothing();
    void compileWatchesTheBuildUntilItEnds();
    void theFocusGoesBackToCompileAfterTheBuild_data();
    void theFocusGoesBackToCompileAfterTheBuild();
    void anotherInstanceKeepsTheMonitorWaiting();
    void reloadUsesTheProjectTextOfNow();
    void aFailedReopeningLeavesTheButtonsEnabled();
    void exitDoesNotWaitForTheBuild();
    void aFailedCompileHidesWorkingAndKeepsItTopmost();
    void shellCharactersInTheProjectArePlainText();
    void windowsProgramsRunThroughWine_data();
    void windowsProgramsRunThroughWine();
    void aMakefileThatIsGoneStartsNothing_data();
    void aMakefileThatIsGoneStartsNothing();
    void aMakefileNotKnownToBeGoneIsHandedOver_data();
    void aMakefileNotKnownToBeGoneIsHandedOver();

private:
    /// Loads the main window (which loads the settings), then points the state at fake_vb, with a
    /// project in the field if it has none (an empty one has Compile start nothing) on a drive that no prefix of
    /// these tests has, so that it is handed over as it stands.
    static void useFakeVb(const FakeVbFixture& fake, int level = 1)
    {
        if (Form1().Filelist->currentText().isEmpty())
            Form1().Filelist->setEditText(QStringLiteral("D:\\WORK\\TOOL.MAK"));
        State().EXELevel = static_cast<int16_t>(level);
        State().VbExePath = fake.program();
    }
    /// The same, with the main window shown.
    static MainWindow& showWithFakeVb(const FakeVbFixture& fake)
    {
        useFakeVb(fake);
        Form1().show();
        return Form1();
    }
};

void TestProjectCommands::commandLinesFollowTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("vbPath");
    QTest::addColumn<QString>("vbExePath");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("build");
    QTest::newRow("default directory") << 0 << "C:\\VB" << "" << "D:\\WORK\\TOOL.MAK"
                                       << "C:\\VB\\VB.EXE D:\\WORK\\TOOL.MAK"
                                       << "C:\\VB\\VB.EXE /M D:\\WORK\\TOOL.MAK";
    QTest::newRow("explicit path") << 1 << "" << "C:\\VB\\VB.EXE" << "D:\\WORK\\TOOL.MAK"
                                   << "C:\\VB\\VB.EXE D:\\WORK\\TOOL.MAK"
                                   << "C:\\VB\\VB.EXE /M D:\\WORK\\TOOL.MAK";
    QTest::newRow("directory ending in a backslash") << 0 << "C:\\VB\\" << "" << "A.MAK"
                                                     << "C:\\VB\\\\VB.EXE A.MAK" << "C:\\VB\\\\VB.EXE /M A.MAK";
    QTest::newRow("no directory") << 0 << "" << "" << "A.MAK" << "\\VB.EXE A.MAK" << "\\VB.EXE /M A.MAK";
    QTest::newRow("empty project") << 2 << "" << "/opt/vb" << "" << "/opt/vb " << "/opt/vb /M ";
    QTest::newRow("empty explicit path") << 2 << "C:\\VB" << "" << "A.MAK" << " A.MAK" << " /M A.MAK";
    QTest::newRow("blanks around the paths go, the project's stay")
        << 3 << "" << "  /opt/vb  " << " A.MAK " << "/opt/vb  A.MAK " << "/opt/vb /M  A.MAK ";
    QTest::newRow("blanks around the directory go") << 0 << "  C:\\VB " << "" << "A.MAK"
                                                    << "C:\\VB\\VB.EXE A.MAK" << "C:\\VB\\VB.EXE /M A.MAK";
}

void TestProjectCommands::commandLinesFollowTheLevel()
{
    QFETCH(int, level);
    QFETCH(QString, vbPath);
    QFETCH(QString, vbExePath);
    QFETCH(QString, project);
    QFETCH(QString, open);
    QFETCH(QString, build);
    WindowFixture fixture;
    State().EXELevel = static_cast<int16_t>(level);
    State().VbPath = vbPath;
    State().VbExePath = vbExePath;
    QCOMPARE(OpenCommandLine(project), open);
    QCOMPARE(BuildCommandLine(project), build);
}

void TestProjectCommands::vbLoadStartsTheEnvironmentWithTheProject()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    Form1().Filelist->setEditText(QStringLiteral("D:\\WORK\\TYPED.MAK"));
    useFakeVb(fake);
    VBLoad();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), (QList<QStringList>{{"D:\\WORK\\TYPED.MAK"}}), kProcessTimeout);
    QCOMPARE(Form1().Filelist->count(), 0); // a typed project is used, not added
    QCOMPARE(FindStartedProgram(LastStartedInstance())->showMode, int(SW_SHOWNORMAL));
}

void TestProjectCommands::vbLoadShowsTheCommandLineForAnExplicitPath()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    useFakeVb(fake, 3);
    Form1().Filelist->setEditText(QStringLiteral("A.MAK"));
    // The box comes before the start: while it is up, nothing has been started yet.
    const int16_t before = LastStartedInstance();
    QList<int16_t> startedAtTheBox;
    const auto answerBoxes = OverrideMessageBoxResponder([&](const QString& text, int type, const QString& title) {
        fixture.messages.push_back({text, type, title});
        startedAtTheBox.append(LastStartedInstance());
    });
    VBLoad();
    QCOMPARE(startedAtTheBox, QList<int16_t>{before});
    QVERIFY(LastStartedInstance() != before);
    QCOMPARE(fixture.messages.size(), size_t(1));
    QCOMPARE(fixture.messages[0].text, fake.program() + QStringLiteral(" A.MAK"));
    QCOMPARE(fixture.messages[0].type, 0);
    QCOMPARE(fixture.messages[0].title, QStringLiteral("Visual Basic Quillbar"));
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations().size(), 1, kProcessTimeout);
}

void TestProjectCommands::vbLoadShowsTheCommandLineOnlyForAnExplicitPath_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::newRow("default directory") << 0 << false;
    QTest::newRow("option 1") << 1 << true;
    QTest::newRow("option 2") << 2 << true;
}

void TestProjectCommands::vbLoadShowsTheCommandLineOnlyForAnExplicitPath()
{
    QFETCH(int, level);
    QFETCH(bool, shown);
    WindowFixture fixture;
    FakeVbFixture fake;
    useFakeVb(fake, level);
    // The default level starts "<VbPath>\VB.EXE": here a file of that very name.
    fake.copyTo(QStringLiteral("vb\\VB.EXE"));
    State().VbPath = fake.dir() + QStringLiteral("/vb");
    Form1().Filelist->setEditText(QStringLiteral("A.MAK"));
    VBLoad();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), (QList<QStringList>{{"A.MAK"}}), kProcessTimeout);
    QCOMPARE(fixture.messages.size(), size_t(shown ? 1 : 0));
}

void TestProjectCommands::onlyVbLoadMinimizes_data()
{
    QTest::addColumn<int>("reload");
    QTest::newRow("Compile") << 0;
    QTest::newRow("Compile, then the opening after it") << 1;
}

void TestProjectCommands::onlyVbLoadMinimizes()
{
    QFETCH(int, reload);
    WindowFixture fixture;
    FakeVbFixture fake;
    const BuildTime buildTime("300");
    MainWindow& form = showWithFakeVb(fake);
    State().Minimize = 1;
    State().Reload = static_cast<int16_t>(reload);
    Compile();
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), kProcessTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations().size(), 1 + reload, kProcessTimeout);
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
}

void TestProjectCommands::flagsAreOnOnlyWhenOne_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("2") << 2;
    QTest::newRow("-1") << -1;
}

void TestProjectCommands::flagsAreOnOnlyWhenOne()
{
    QFETCH(int, value);
    WindowFixture fixture;
    FakeVbFixture fake;
    const BuildTime buildTime("300");
    MainWindow& form = showWithFakeVb(fake);
    State().Minimize = static_cast<int16_t>(value);
    State().Reload = static_cast<int16_t>(value);
    VBLoad();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations().size(), 1, kProcessTimeout);
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    Compile();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), kProcessTimeout);
    QTest::qWait(500); // an opening after the build would have been logged by now
    QCOMPARE(fake.invocations().size(), 2); // the opening and the build, nothing after it
}

void TestProjectCommands::workingIsShownAndPaintedBeforeTheStart_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<int>("event");
    // A window paints at once only once it is on the screen, so the paint is watched on a
    // Working window that is up already (as when a build is started while it is still shown).
    QTest::newRow("shown") << false << int(QEvent::Show);
    QTest::newRow("repainted") << true << int(QEvent::Paint);
}

void TestProjectCommands::workingIsShownAndPaintedBeforeTheStart()
{
    QFETCH(bool, shownBefore);
    QFETCH(int, event);
    WindowFixture fixture;
    FakeVbFixture fake;
    useFakeVb(fake);
    WorkingWindow& working = Working();
    working.setVisible(shownBefore);
    if (shownBefore)
        QVERIFY(QTest::qWaitForWindowExposed(&working));
    // The build's instance is only known once it has been started: seen from Working's first
    // show or paint in Compile, it must still be 0.
    struct Watch final : QObject {
        QEvent::Type type;
        QList<int> instances;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == type)
                instances.append(State().BuildInstance);
            return false;
        }
    } watch;
    watch.type = QEvent::Type(event);
    working.installEventFilter(&watch);
    working.Label1->installEventFilter(&watch);
    Compile();
    working.removeEventFilter(&watch);
    working.Label1->removeEventFilter(&watch);
    QVERIFY(State().BuildInstance > 0);
    QVERIFY(!watch.instances.isEmpty());
    QCOMPARE(watch.instances.first(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
}

void TestProjectCommands::workingIsCentredAndTopmostAtItsLoadOnly()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    const BuildTime buildTime("300");
    useFakeVb(fake);
    Compile();
    // Its load centred it on the screen, by its outer size, and gave it the dialog look.
    // Within a few pixels: positions and sizes are rounded to whole pixels, and the outer size
    // counts the frame as the window manager is expected to draw it.
    const QRect screen = Working().screen()->geometry();
    const QRect frame = Working().frameGeometry();
    const QPoint offCentre(2 * frame.left() + frame.width() - 2 * screen.left() - screen.width(),
                           2 * frame.top() + frame.height() - 2 * screen.top() - screen.height());
    QVERIFY2(qAbs(offCentre.x()) <= 10 && qAbs(offCentre.y()) <= 10,
             qPrintable(QStringLiteral("%1 half pixels, %2 half pixels off the centre")
                            .arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(Working().backColor(), kSystemButtonFace);
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
    // The user moved it during the first build; the second build shows it where it was left,
    // and no longer above the others: the end of the first build took it out of the band.
    Working().move(10, 20);
    Compile();
    QVERIFY(Working().isVisible());
    QCOMPARE(Working().pos(), QPoint(10, 20));
    QVERIFY(!(Working().windowFlags() & Qt::WindowStaysOnTopHint));
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
}

void TestProjectCommands::workingSaysCompilingInArial24Centred()
{
    WindowFixture fixture;
    QLabel& label = *Working().Label1;
    QCOMPARE(label.text(), QStringLiteral("Compiling..."));
    QCOMPARE(label.font().family(), QStringLiteral("Arial"));
    QCOMPARE(label.font().pointSize(), 24);
    // Centred as drawn: the text's ink starts as far from the label's left edge as it ends from
    // its right edge (within a pixel for the glyphs' own side bearings).
    const QImage image = label.grab().toImage();
    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 96) {
                first = std::min(first, x);
                last = x;
                break;
            }
        }
    }
    QVERIFY(last > first);
    QVERIFY2(std::abs(first - (image.width() - 1 - last)) <= 2,
             qPrintable(QStringLiteral("ink from %1 to %2 of %3").arg(first).arg(last).arg(image.width())));
    // 24 points at 96 DPI are 32 pixels: the capital C stands taller than a 12-point one would.
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                top = std::min(top, y);
                bottom = y;
                break;
            }
        }
    }
    QVERIFY2(bottom - top >= 18, qPrintable(QStringLiteral("ink %1 pixels high").arg(bottom - top + 1)));
}

void TestProjectCommands::vbLoadMinimizesOnlyWhenAskedAndOnlyOnSuccess_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("the Visual Basic directory's VB.EXE (level 0, the usual)") << 0;
    QTest::newRow("an explicit path") << 1;
}

void TestProjectCommands::vbLoadMinimizesOnlyWhenAskedAndOnlyOnSuccess()
{
    QFETCH(int, level);
    WindowFixture fixture;
    FakeVbFixture fake;
    MainWindow& form = Form1();
    form.show();
    useFakeVb(fake, level);
    // Level 0 starts "<VbPath>\VB.EXE": here a file of that very name.
    fake.copyTo(QStringLiteral("vb\\VB.EXE"));
    const auto startable = [&fake](bool yes) {
        State().VbPath = fake.dir() + (yes ? QStringLiteral("/vb") : QStringLiteral("/missing"));
        State().VbExePath = yes ? fake.program() : fake.dir() + QStringLiteral("/missing");
    };
    startable(true);
    VBLoad();
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    State().Minimize = 1;
    startable(false);
    VBLoad();
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    startable(true);
    VBLoad();
    QVERIFY(form.windowState() & Qt::WindowMinimized);
}

void TestProjectCommands::aFailedStartShowsTheMessageAndChangesNothing_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("compile");
    QTest::newRow("VB Load, empty explicit path") << 2 << "" << false;
    QTest::newRow("VB Load, missing program") << 1 << "/nonexistent/vb" << false;
    QTest::newRow("VB Load, default level (a Windows path)") << 0 << "" << false;
    QTest::newRow("Compile, empty explicit path") << 2 << "" << true;
    QTest::newRow("Compile, a directory") << 1 << "/tmp" << true;
}

void TestProjectCommands::aFailedStartShowsTheMessageAndChangesNothing()
{
    QFETCH(int, level);
    QFETCH(QString, program);
    QFETCH(bool, compile);
    WindowFixture fixture;
    MainWindow& form = Form1();
    form.show();
    State().EXELevel = static_cast<int16_t>(level);
    State().VbPath = QStringLiteral("C:\\VB");
    State().VbExePath = program;
    State().Minimize = 1;
    State().BuildInstance = 7;
    form.Filelist->setEditText(QStringLiteral("D:\\WORK\\TOOL.MAK"));
    // The message comes once Working is gone again.
    QList<bool> workingUpAtTheBox;
    const auto answerBoxes = OverrideMessageBoxResponder([&](const QString& text, int type, const QString& title) {
        fixture.messages.push_back({text, type, title});
        workingUpAtTheBox.append(Working.isLoaded() && Working().isVisible());
    });
    compile ? Compile() : VBLoad();
    QVERIFY(!workingUpAtTheBox.contains(true));
    QVERIFY(!fixture.messages.empty());
    QCOMPARE(fixture.messages.back().text, QStringLiteral("Please Close Visual Basic"));
    QCOMPARE(fixture.messages.back().type, 64);
    QCOMPARE(fixture.messages.back().title, QStringLiteral("Error"));
    QCOMPARE(pictureButtonsEnabled(), kAllEnabled);
    QVERIFY(!form.Timer1.isActive());
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    if (compile)
        QVERIFY(Working().isHidden());
    else
        QVERIFY(!Working.isLoaded());
}

void TestProjectCommands::compileWatchesTheBuildUntilItEnds()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    qputenv("QUILLBAR_FAKE_VB_MS", "2000");
    MainWindow& form = Form1();
    form.show();
    useFakeVb(fake);
    form.Filelist->setEditText(QStringLiteral("D:\\WORK\\TOOL.MAK"));
    Compile();
    QVERIFY(fixture.messages.empty());
    QVERIFY(Working.isLoaded() && Working().isVisible());
    QCOMPARE(Working().windowTitle(), QStringLiteral("Working, Please Wait."));
    QCOMPARE(Working().Label1->text(), QStringLiteral("Compiling..."));
    QVERIFY(Working().windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(pictureButtonsEnabled(), kAllDisabled);
    QVERIFY(form.Timer1.isActive());
    QVERIFY(State().BuildInstance > 0);
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), (QList<QStringList>{{"/M", "D:\\WORK\\TOOL.MAK"}}), kProcessTimeout);

    // While it runs a tick changes nothing.
    QCOMPARE(GetModuleUsage(State().BuildInstance), int16_t(1));
    BuildMonitorTick();
    QCOMPARE(pictureButtonsEnabled(), kAllDisabled);
    QVERIFY(Working().isVisible());

    // The timer notices the end by itself; Reload is 0, so nothing is started again.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), kProcessTimeout);
    QCOMPARE(pictureButtonsEnabled(), kAllEnabled);
    QVERIFY(Working().isHidden());
    QVERIFY(!(Working().windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(fake.invocations().size(), 1);
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestProjectCommands::theFocusGoesBackToCompileAfterTheBuild_data()
{
    QTest::addColumn<QString>("movedTo"); // where the user put the focus during the build, if anywhere
    QTest::addColumn<QString>("after");
    // Disabling the focused Compile moves the focus on, to Min; it comes back.
    QTest::newRow("left alone") << "" << "PicBtn3";
    QTest::newRow("moved to the list") << "Filelist" << "Filelist";
    QTest::newRow("moved to Exit") << "Command3D2" << "Command3D2";
}

void TestProjectCommands::theFocusGoesBackToCompileAfterTheBuild()
{
    QFETCH(QString, movedTo);
    QFETCH(QString, after);
    WindowFixture fixture;
    FakeVbFixture fake;
    qputenv("QUILLBAR_FAKE_VB_MS", "300");
    MainWindow& form = showWithFakeVb(fake);
    form.PicBtn3->setFocus();
    Compile();
    QVERIFY(form.Timer1.isActive());
    QCOMPARE(form.focusWidget(), form.Command3D1);
    if (!movedTo.isEmpty())
        form.findChild<QWidget*>(movedTo)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), kProcessTimeout);
    QCOMPARE(form.focusWidget()->objectName(), after);
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestProjectCommands::anotherInstanceKeepsTheMonitorWaiting()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    useFakeVb(fake);
    qputenv("QUILLBAR_FAKE_VB_MS", "300");
    // An instance the user opened earlier, by other means, still runs after the build has ended.
    QProcess other;
    other.setProgram(fake.program());
    other.setArguments({QStringLiteral("/M"), QStringLiteral("OTHER.MAK")});
    other.setEnvironment(QProcess::systemEnvironment() << QStringLiteral("QUILLBAR_FAKE_VB_MS=4000"));
    other.start();
    QVERIFY(other.waitForStarted());
    Compile();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations().size(), 2, kProcessTimeout);
    QTest::qWait(1500); // the build itself has ended by now
    QVERIFY(Form1().Timer1.isActive());
    QCOMPARE(pictureButtonsEnabled(), kAllDisabled);
    QVERIFY(other.waitForFinished(kProcessTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
    QCOMPARE(pictureButtonsEnabled(), kAllEnabled);
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestProjectCommands::reloadUsesTheProjectTextOfNow()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    useFakeVb(fake, 2);
    State().Reload = 1;
    qputenv("QUILLBAR_FAKE_VB_MS", "1000");
    Form1().Filelist->setEditText(QStringLiteral("BUILT.MAK"));
    Compile();
    Form1().Filelist->setEditText(QStringLiteral("CHOSEN LATER.MAK"));
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(),
                              (QList<QStringList>{{"/M", "BUILT.MAK"}, {"CHOSEN", "LATER.MAK"}}), kProcessTimeout);
    QVERIFY(fixture.messages.empty()); // no command-line message for the reopening
    // The build minimized, the reopening shown normally.
    QCOMPARE(FindStartedProgram(State().BuildInstance)->showMode, int(SW_MINIMIZE));
    QVERIFY(LastStartedInstance() != State().BuildInstance);
    QCOMPARE(FindStartedProgram(LastStartedInstance())->showMode, int(SW_SHOWNORMAL));
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestProjectCommands::aFailedReopeningLeavesTheButtonsEnabled()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    const BuildTime buildTime("300");
    MainWindow& form = showWithFakeVb(fake);
    State().Reload = 1;
    Compile();
    QCOMPARE(pictureButtonsEnabled(), kAllDisabled);
    State().VbExePath = fake.dir() + QStringLiteral("/missing"); // the reopening cannot start
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), kProcessTimeout);
    QCOMPARE(pictureButtonsEnabled(), kAllEnabled);
    QVERIFY(Working().isHidden());
    QVERIFY(fixture.messages.empty()); // a failed reopening is silent
}

void TestProjectCommands::exitDoesNotWaitForTheBuild()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    const BuildTime buildTime("5000");
    MainWindow& form = showWithFakeVb(fake);
    Compile();
    const pid_t build = FindStartedProgram(State().BuildInstance)->pid;
    QList<bool> buildRunningAtTheEnd;
    const auto observeEnd = OverrideEndProgramHandler([&] { buildRunningAtTheEnd.append(!ProcessHasEnded(build)); });
    form.Command3D2->click();
    QCOMPARE(buildRunningAtTheEnd, QList<bool>{true});
    QVERIFY(!Form1.isLoaded() && !Working.isLoaded());
    ::kill(build, SIGTERM);
}

void TestProjectCommands::aFailedCompileHidesWorkingAndKeepsItTopmost()
{
    WindowFixture fixture;
    State().EXELevel = 1;
    State().VbExePath = QStringLiteral("/nonexistent/vb");
    Form1().Filelist->setEditText(QStringLiteral("D:\\WORK\\TOOL.MAK"));
    Compile();
    QVERIFY(Working().isHidden());
    QVERIFY(Working().windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(fixture.messages.size(), size_t(1));
}

void TestProjectCommands::shellCharactersInTheProjectArePlainText()
{
    WindowFixture fixture;
    FakeVbFixture fake;
    useFakeVb(fake);
    const QString marker = fake.dir() + QStringLiteral("/pwned");
    const QString project = QStringLiteral("a;touch%1;b|c&d`e`>f<g*$(x)").arg(marker);
    Form1().Filelist->setEditText(project);
    VBLoad();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), (QList<QStringList>{{project}}), kProcessTimeout);
    QVERIFY(!QFile::exists(marker));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("f"))));
}

// In the rows, %c stands for the folder of drive C: and %v for a native stand-in of Visual Basic.
void TestProjectCommands::windowsProgramsRunThroughWine_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("vbPath");
    QTest::addColumn<QString>("vbExePath");
    QTest::addColumn<bool>("compile");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("arguments");
    const QString project = QStringLiteral("D:\\WORK\\TOOL.MAK");
    QTest::newRow("default, VB Load") << 0 << "C:\\VB" << "" << false << project
                                      << QStringList{"C:\\VB\\VB.EXE", project};
    QTest::newRow("default, Compile") << 0 << "C:\\VB" << "" << true << project
                                      << QStringList{"C:\\VB\\VB.EXE", "/M", project};
    QTest::newRow("default folder ending in a backslash")
        << 0 << "C:\\VB\\" << "" << true << project << QStringList{"C:\\VB\\\\VB.EXE", "/M", project};
    QTest::newRow("first explicit path, another case")
        << 1 << "" << "c:\\vb\\vb.exe" << true << project << QStringList{"c:\\vb\\vb.exe", "/M", project};
    QTest::newRow("second explicit path, quoted with blanks")
        << 2 << "" << "\"C:\\Program Files\\VB\\VB.EXE\"" << true << project
        << QStringList{"C:\\Program Files\\VB\\VB.EXE", "/M", project};
    QTest::newRow("third explicit path, wine named") << 3 << "" << "wine C:\\VB\\VB.EXE" << false << project
                                                     << QStringList{"C:\\VB\\VB.EXE", project};
    // A Linux path reaches a Windows program as its Windows path, a native one as it stands.
    QTest::newRow("default, Compile, a Linux path")
        << 0 << "C:\\VB" << "" << true << "%c/Work/Tool.MAK"
        << QStringList{"C:\\VB\\VB.EXE", "/M", "C:\\Work\\Tool.MAK"};
    QTest::newRow("wine named, VB Load, a Linux path")
        << 3 << "" << "wine C:\\VB\\VB.EXE" << false << "%c/Work/Tool.MAK"
        << QStringList{"C:\\VB\\VB.EXE", "C:\\Work\\Tool.MAK"};
    QTest::newRow("native program, a Linux path")
        << 1 << "" << "%v" << true << "%c/Work/Tool.MAK" << QStringList{"/M", "%c/Work/Tool.MAK"};
}

void TestProjectCommands::windowsProgramsRunThroughWine()
{
    QFETCH(int, level);
    QFETCH(QString, vbPath);
    QFETCH(QString, vbExePath);
    QFETCH(bool, compile);
    QFETCH(QString, project);
    QFETCH(QStringList, arguments);
    WindowFixture fixture;
    FakeVbFixture fake;
    const WinePrefixFixture prefix(fake.dir() + QStringLiteral("/prefix"));
    prefix.write(QStringLiteral("VB/VB.EXE"), "MZ");
    prefix.write(QStringLiteral("Program Files/VB/VB.EXE"), "MZ");
    prefix.write(QStringLiteral("Work/Tool.MAK"), "ExeName=\"TOOL.EXE\"\r\n");
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(fake.installWine(QStringLiteral("bin"))) + ':' + path);
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
    const auto placed = [&](QString text) {
        return text.replace(QStringLiteral("%c"), prefix.driveC()).replace(QStringLiteral("%v"), fake.program());
    };
    project = placed(project);
    for (QString& argument : arguments)
        argument = placed(argument);
    const QByteArray settings = "[Settings]\r\nCount=1\r\nMAK1=" + project.toUtf8() + "\r\n";
    fixture.profiles.write(QStringLiteral("QBAR.INI"), settings);
    Form1();
    State().EXELevel = static_cast<int16_t>(level);
    State().VbPath = vbPath;
    State().VbExePath = placed(vbExePath);
    QCOMPARE(Form1().Filelist->currentText(), project);

    compile ? Compile() : VBLoad();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), QList<QStringList>{arguments}, kProcessTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!Form1().Timer1.isActive(), kProcessTimeout);
    for (const ShownMessage& message : fixture.messages)
        QVERIFY2(message.text != QStringLiteral("Please Close Visual Basic"), "the start failed");
    // What the user gave stays: in the list, in its field and in the file.
    QCOMPARE(Form1().Filelist->itemText(0), project);
    QCOMPARE(Form1().Filelist->currentText(), project);
    QCOMPARE(fixture.profiles.read(QStringLiteral("QBAR.INI")), settings);
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestProjectCommands::aMakefileThatIsGoneStartsNothing_data()
{
    QTest::addColumn<bool>("compile");
    QTest::addColumn<QString>("project"); // %r: a folder that is there, %c: drive C:
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");

    const QString gone = QStringLiteral("The file %1 cannot be found.");
    QTest::newRow("VB Load, a Linux path") << false << "%r/GONE.MAK" << gone.arg("%r/GONE.MAK") << 48 << "Error";
    QTest::newRow("Compile, a Linux path") << true << "%r/GONE.MAK" << gone.arg("%r/GONE.MAK") << 48 << "Error";
    QTest::newRow("VB Load, a Windows path on a drive of the prefix")
        << false << "C:\\WORK\\GONE.MAK" << gone.arg("C:\\WORK\\GONE.MAK") << 48 << "Error";
    QTest::newRow("Compile, a Windows path in a folder that is gone, quoted")
        << true << " \"C:\\GONE\\TOOL.MAK\" " << gone.arg("C:\\GONE\\TOOL.MAK") << 48 << "Error";
    QTest::newRow("Compile, a Linux path under drive C:, another case")
        << true << "%c/work/TOOL.MAK" << gone.arg("%c/work/TOOL.MAK") << 48 << "Error";
    QTest::newRow("Compile, an empty field") << true << "" << "There is no project to build." << 64
                                             << "Visual Basic Quillbar";
    QTest::newRow("Compile, blanks only") << true << "   " << "There is no project to build." << 64
                                          << "Visual Basic Quillbar";
}

// Nothing starts: no box with the command line, no Working, buttons and timer as they were.
void TestProjectCommands::aMakefileThatIsGoneStartsNothing()
{
    QFETCH(bool, compile);
    QFETCH(QString, project);
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, title);
    WindowFixture fixture;
    FakeVbFixture fake;
    const WinePrefixFixture prefix(fake.dir() + QStringLiteral("/prefix"));
    prefix.write(QStringLiteral("WORK/TOOL.MAK"), "ExeName=\"TOOL.EXE\"\r\n");
    const auto placed = [&](QString t) {
        return t.replace(QStringLiteral("%r"), fake.dir()).replace(QStringLiteral("%c"), prefix.driveC());
    };
    MainWindow& form = showWithFakeVb(fake);
    form.Filelist->setEditText(placed(project));
    const int16_t lastStart = LastStartedInstance();

    compile ? Compile() : VBLoad();
    QCOMPARE(fixture.messages.size(), std::size_t(1));
    QCOMPARE(fixture.messages.front().text, placed(text));
    QCOMPARE(fixture.messages.front().type, type);
    QCOMPARE(fixture.messages.front().title, title);
    QCOMPARE(LastStartedInstance(), lastStart);
    QVERIFY(!Working.isLoaded());
    QCOMPARE(pictureButtonsEnabled(), kAllEnabled);
    QVERIFY(!form.Timer1.isActive());
    QCOMPARE(form.Filelist->currentText(), placed(project));
}

void TestProjectCommands::aMakefileNotKnownToBeGoneIsHandedOver_data()
{
    QTest::addColumn<bool>("compile");
    QTest::addColumn<QString>("project"); // %c: drive C:
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("VB Load, an empty field: Visual Basic alone") << false << "" << QStringList();
    QTest::newRow("Compile, a drive the prefix lacks") << true << "Q:\\WORK\\GONE.MAK"
                                                        << QStringList{"/M", "Q:\\WORK\\GONE.MAK"};
    QTest::newRow("VB Load, a relative name") << false << "GONE.MAK" << QStringList{"GONE.MAK"};
    QTest::newRow("Compile, a Windows path there in another case")
        << true << "c:\\work\\tool.mak" << QStringList{"/M", "c:\\work\\tool.mak"};
    QTest::newRow("VB Load, a Linux path that is there") << false << "%c/WORK/TOOL.MAK"
                                                         << QStringList{"%c/WORK/TOOL.MAK"};
}

void TestProjectCommands::aMakefileNotKnownToBeGoneIsHandedOver()
{
    QFETCH(bool, compile);
    QFETCH(QString, project);
    QFETCH(QStringList, arguments);
    WindowFixture fixture;
    FakeVbFixture fake;
    const WinePrefixFixture prefix(fake.dir() + QStringLiteral("/prefix"));
    prefix.write(QStringLiteral("WORK/TOOL.MAK"), "ExeName=\"TOOL.EXE\"\r\n");
    qputenv("QUILLBAR_FAKE_VB_MS", "0");
    const auto restore = qScopeGuard([] { qunsetenv("QUILLBAR_FAKE_VB_MS"); });
    MainWindow& form = showWithFakeVb(fake);
    form.Filelist->setEditText(project.replace(QStringLiteral("%c"), prefix.driveC()));
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%c"), prefix.driveC());

    compile ? Compile() : VBLoad();
    QTRY_COMPARE_WITH_TIMEOUT(fake.invocations(), QList<QStringList>{arguments}, kProcessTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), kProcessTimeout);
    // The command line's box of an explicit path, and nothing else.
    QCOMPARE(fixture.messages.size(), std::size_t(compile ? 0 : 1));
}

QTEST_MAIN(TestProjectCommands)
#include "test_project_commands.moc"
