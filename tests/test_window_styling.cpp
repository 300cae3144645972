#include "platform/toolkit/form.h"
#include "platform/toolkit/twips.h"
#include "platform/window_system/ctl3d.h"
#include "settings/app_state.h"
#include "styling/window_styling.h"
#include "support/pixel_probes.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {
/// A bare window for the styling operations, with one control to frame.
class PlainForm final : public Form {
public:
    // Width and height are in twips, so the default form is 200 by 100 pixels.
    explicit PlainForm(BorderStyle border, int width = 3000, int height = 1500)
        : Form(QStringLiteral("Plain"), QStringLiteral("Plain"), width, height, border)
    {
        label = new QLabel(this);
        label->setGeometry(30, 30, 60, 20); // 450, 450, 900, 300 twips
        // With both ends on the same control the frame surrounds just the label; a test may point
        // last at another control before the first paint.
        last = label;
    }
    QLabel* label;
    QWidget* last; ///< the frame runs from label to this control
    int framesDrawn = 0;

protected:
    void onPaint() override
    {
        DrawPanelFrame(*this, *label, *last, 40, 20);
        ++framesDrawn;
    }
};
} // namespace

class TestWindowStyling final : public QObject {
    Q_OBJECT
private slots:
    void init() { State() = AppState{}; }
    void centringTruncatesTowardZero_data();
    void centringTruncatesTowardZero();
    void centringPlacesTheOuterFrameInTheMiddle();
    void aCentredWindowIsShownInTheMiddle_data();
    void aCentredWindowIsShownInTheMiddle();
    void dialogLookActsOnlyOnFixedDoubleBorders_data();
    void dialogLookActsOnlyOnFixedDoubleBorders();
    void unregisterBeforeRegisterDoesNothing();
    void registerSetsTheFlagFirstAndUnregisterKeepsIt();
    void panelFrameIsRedrawnOnEveryPaint();
    void panelFrameRunsFromTheFirstControlToTheLast();
    void panelFrameAtTwiceTheScale();
    void topmostBandIsEnteredAndLeftInPlace();
};

// Half the difference is cut toward zero: (1000 - 1003) / 2 is -1.5 and gives -1, where floor
// division would give -2. On the positive side, (1005 - 1000) / 2 is 2.5 and gives 2.
void TestWindowStyling::centringTruncatesTowardZero_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("offset");
    QTest::newRow("one twip wider than the screen") << 1000 << 1001 << 0;
    QTest::newRow("three twips wider") << 1000 << 1003 << -1;
    QTest::newRow("odd difference loses the half") << 1005 << 1000 << 2;
    QTest::newRow("even difference") << 12000 << 5730 << 3135;
}

void TestWindowStyling::centringTruncatesTowardZero()
{
    QFETCH(int, screen);
    QFETCH(int, window);
    QFETCH(int, offset);
    QCOMPARE(CenteredOffset(screen, window), offset);
}

void TestWindowStyling::centringPlacesTheOuterFrameInTheMiddle()
{
    // The offscreen screen is 12000 twips square; no frame is known before the first show.
    PlainForm form(BorderStyle::FixedDouble);
    CenterOnScreen(form);
    // (12000 - 3000) / 2 = 4500 across and (12000 - 1500) / 2 = 5250 down.
    QCOMPARE(form.outerLeftTwips(), 4500);
    QCOMPARE(form.outerTopTwips(), 5250);
    // Wider than the screen: the left edge goes off the screen by about half the overhang.
    PlainForm wide(BorderStyle::FixedDouble, ScreenWidthTwips() + 600, 1500);
    CenterOnScreen(wide);
    QCOMPARE(wide.outerLeftTwips(), -300);
}

void TestWindowStyling::aCentredWindowIsShownInTheMiddle_data()
{
    QTest::addColumn<QSize>("twips");
    QTest::addColumn<QPoint>("place");
    // On the 800 x 800 pixel (12000 twips square) offscreen screen.
    QTest::newRow("even differences") << QSize(3000, 1500) << QPoint(300, 350);
    // (12000 - 3015) / 2 is cut to 4492 twips, which is 299.47 pixels and lands on 299; down, 5242
    // twips are 349.47 pixels and land on 349.
    QTest::newRow("odd differences drop the half twip") << QSize(3015, 1515) << QPoint(299, 349);
    // -307.5 twips: -307 (-20.47 pixels) truncated, -308 (-20.53) by floor division.
    QTest::newRow("larger than the screen by an odd amount") << QSize(12615, 12615) << QPoint(-20, -20);
}

void TestWindowStyling::aCentredWindowIsShownInTheMiddle()
{
    QFETCH(QSize, twips);
    QFETCH(QPoint, place);
    // The places in the table hold only for this screen size, so another one fails here and not
    // with a puzzling offset.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800));
    PlainForm form(BorderStyle::FixedDouble, twips.width(), twips.height());
    CenterOnScreen(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.frameGeometry().topLeft(), place);
    // Once shown, the form reports the whole pixel it stands on and not the twips it was given:
    // 299 pixels read back as 4485 twips, not 4492.
    QCOMPARE(QPoint(form.outerLeftTwips(), form.outerTopTwips()), place * 15);
}

void TestWindowStyling::dialogLookActsOnlyOnFixedDoubleBorders_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("styled");
    QTest::newRow("fixed double") << int(BorderStyle::FixedDouble) << true;
    QTest::newRow("fixed single") << int(BorderStyle::FixedSingle) << false;
    QTest::newRow("sizable") << int(BorderStyle::Sizable) << false;
}

// The three marks of the dialog look go together: the button-face background, the DS_MODALFRAME
// style bit and the Ctl3d subclassing. A form with another border must get none of them.
void TestWindowStyling::dialogLookActsOnlyOnFixedDoubleBorders()
{
    QFETCH(int, border);
    QFETCH(bool, styled);
    PlainForm form(static_cast<BorderStyle>(border));
    QStringList calls;
    // The result is held in a variable so that the observer stays in place while SetDialogLook
    // runs.
    const auto observeCalls =
        OverrideCtl3dObserver([&](const char* call, unsigned) { calls << QString::fromUtf8(call); });
    SetDialogLook(form);
    QCOMPARE(form.backColor() == kSystemButtonFace, styled);
    QCOMPARE((GetWindowLong(form.hWnd(), GWL_STYLE) & DS_MODALFRAME) != 0, styled);
    QCOMPARE(calls.contains(QStringLiteral("Ctl3dSubclassDlgEx")), styled);
}

void TestWindowStyling::unregisterBeforeRegisterDoesNothing()
{
    PlainForm form(BorderStyle::FixedDouble);
    QStringList calls;
    const auto observeCalls =
        OverrideCtl3dObserver([&](const char* call, unsigned) { calls << QString::fromUtf8(call); });
    Unregister3D(form.hWnd());
    QVERIFY(calls.isEmpty());
}

// The observer notes the flag at the moment of each Ctl3d call. One Register3D and two
// Unregister3D give four calls, and the flag is already 1 in the first, so it is set before Ctl3d
// is called. It is still 1 after both unregister calls.
void TestWindowStyling::registerSetsTheFlagFirstAndUnregisterKeepsIt()
{
    PlainForm form(BorderStyle::FixedDouble);
    QList<int16_t> flagSeen;
    QList<unsigned> instances;
    const auto observeCalls = OverrideCtl3dObserver([&](const char*, unsigned instance) {
        flagSeen << State().Ctl3dRegistered;
        instances << instance;
    });
    Register3D(form.hWnd());
    Unregister3D(form.hWnd());
    Unregister3D(form.hWnd());
    QCOMPARE(flagSeen, (QList<int16_t>{1, 1, 1, 1}));
    QCOMPARE(State().Ctl3dRegistered, int16_t(1));
    // Reading the first instance is covered by the comparison of flagSeen above: both lists grow
    // together, so four flags mean four instances. All calls must pass the same non-zero one.
    QVERIFY(instances[0] != 0);
    QCOMPARE(instances, (QList<unsigned>{instances[0], instances[0], instances[0], instances[0]}));
}

void TestWindowStyling::panelFrameIsRedrawnOnEveryPaint()
{
    PlainForm form(BorderStyle::FixedDouble);
    form.setDrawStyle(DrawSolid);
    const QImage first = form.grab().toImage();
    // Red would show in the second image if the frame were painted with whatever fill colour the
    // form happens to have.
    form.setFillColor(RGB(255, 0, 0)); // changed between paints: the next paint sets it again
    const QImage second = form.grab().toImage();
    QCOMPARE(form.framesDrawn, 2);
    // The label starts at 450 twips, so the outer edge at 410 (27.3 pixels) rounds to 27 and the
    // inner edge at 430 (28.7) to 29, which leaves pixel 28 to the plate.
    QCOMPARE(first.pixelColor(28, 40), QColor(192, 192, 192)); // plate between the edges
    QCOMPARE(second, first);
    // Outline 55 twips (3.67 px) out of the label's left edge, outer edge 40, inner edge 20.
    QCOMPARE(first.pixelColor(26, 40), QColor(Qt::black));
    QCOMPARE(first.pixelColor(27, 40), QColor(Qt::white));
    QCOMPARE(first.pixelColor(29, 40), QColor(128, 128, 128));
}

void TestWindowStyling::panelFrameRunsFromTheFirstControlToTheLast()
{
    PlainForm form(BorderStyle::FixedDouble);
    auto* second = new QLabel(&form);
    second->setGeometry(120, 70, 40, 20); // 1800, 1050, 600, 300 twips
    // Set before the grab, since onPaint reads it when the form is painted.
    form.last = second;
    const QImage image = form.grab().toImage();
    // Left and top edges come from the first control, right and bottom from the last: its right
    // edge is at 2400 twips, so the outline lies at 2455 (pixel 164), its bottom at 1350, so 1405
    // (pixel 94).
    using namespace frame_colors;
    // On the right, the inner edge at 2420 twips is pixel 161.3 and the outer at 2440 is 162.7,
    // drawn at 161 and 163. At the bottom, 1370 and 1390 twips give 91 and 93 in the same way.
    // White and dark change places between the near and the far sides.
    const QString wrong = WrongPixels(image, {
        {26, 60, kBlack},  {27, 60, kWhite},  {29, 60, kDark},                      // left
        {100, 26, kBlack}, {100, 27, kWhite}, {100, 29, kDark},                     // top
        {161, 60, kWhite}, {162, 60, kPlate}, {163, 60, kDark}, {164, 60, kBlack},  // right
        {100, 91, kWhite}, {100, 92, kPlate}, {100, 93, kDark}, {100, 94, kBlack},  // bottom
        {130, 50, kPlate},                                                          // inside
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // One pixel further out there is no black, so the outline is a single pixel wide on the far
    // sides.
    QVERIFY(image.pixelColor(165, 60) != kBlack && image.pixelColor(100, 95) != kBlack);
}

void TestWindowStyling::panelFrameAtTwiceTheScale()
{
    PlainForm form(BorderStyle::FixedDouble);
    QImage image(form.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    form.render(&image);
    // Each edge one screen pixel wide, on the first screen pixel of the window pixel it stands on,
    // with the plate between: the outline at window pixel 26, the outer edge at 27, the inner at 29.
    using namespace frame_colors;
    const QString wrong = WrongPixels(image, {
        {52, 80, kBlack}, {53, 80, kPlate}, {54, 80, kWhite}, {55, 80, kPlate},
        {56, 80, kPlate}, {57, 80, kPlate}, {58, 80, kDark}, {59, 80, kPlate},
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Changing window flags in Qt hides the window, so entering the band has to show it again, and
// neither step may move it. The form is never shown by the test itself, which makes the visibility
// check a check of SetTopmost.
void TestWindowStyling::topmostBandIsEnteredAndLeftInPlace()
{
    PlainForm form(BorderStyle::FixedDouble);
    form.move(40, 50);
    SetTopmost(form, true);
    QVERIFY(form.isVisible());
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(form.pos(), QPoint(40, 50));
    SetTopmost(form, false);
    form.hide();
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(form.pos(), QPoint(40, 50));
}

QTEST_MAIN(TestWindowStyling)
#include "test_window_styling.moc"
