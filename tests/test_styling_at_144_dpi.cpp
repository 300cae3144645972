#include "platform/toolkit/form.h"
#include "platform/toolkit/twips.h"
#include "styling/window_styling.h"
#include "support/pixel_probes.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {
/// A bare window with one control at 450, 450 twips, 900 wide and 300 high, framed as every
/// caller frames: margin 40, inset 20.
class FramedForm final : public Form {
public:
    FramedForm()
        : Form(QStringLiteral("Framed"), QStringLiteral("Framed"), 3000, 1500, BorderStyle::FixedDouble)
    {
        label = new QLabel(this);
        label->setGeometry(TwipsToPixels(450), TwipsToPixels(450), TwipsToPixels(900), TwipsToPixels(300));
    }
    QLabel* label;

protected:
    void onPaint() override { DrawPanelFrame(*this, *label, *label, 40, 20); }
};
} // namespace

class TestStylingAt144Dpi final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 144.0); }
    void panelFrameEdgesLieInTwipsNotPixels();
};

void TestStylingAt144Dpi::panelFrameEdgesLieInTwipsNotPixels()
{
    // At 96 DPI 15 twips are one pixel and an inset of 20 or 25 twips rounds to the same pixel;
    // at 144 DPI (10 twips a pixel) they do not. The label covers 45..134 by 45..74. Left and top:
    // outline at 395 twips (pixel 39.5, drawn at 40), outer edge 410 (41), inner edge 430 (43).
    // Right and bottom: outer edge at 1390 and 790 (139, 79), inner 1370 and 770 (137, 77),
    // outline 1405 and 805 (140.5 and 80.5, drawn at 141 and 81).
    FramedForm form;
    const QImage image = form.grab().toImage();
    using namespace frame_colors;
    const QString wrong = WrongPixels(image, {
        {40, 60, kBlack},  {41, 60, kWhite},  {42, 60, kPlate},  {43, 60, kDark},  {44, 60, kPlate},  // left
        {60, 40, kBlack},  {60, 41, kWhite},  {60, 42, kPlate},  {60, 43, kDark},  {60, 44, kPlate},  // top
        {136, 60, kPlate}, {137, 60, kWhite}, {138, 60, kPlate}, {139, 60, kDark}, {140, 60, kPlate}, // right
        {141, 60, kBlack},
        {60, 76, kPlate},  {60, 77, kWhite},  {60, 78, kPlate},  {60, 79, kDark},  {60, 80, kPlate},  // bottom
        {60, 81, kBlack},
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

int main(int argc, char* argv[])
{
    // Twips are 10 to the pixel here, so a length in twips and one in pixels part ways.
    qputenv("QT_FONT_DPI", "144");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    TestStylingAt144Dpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_styling_at_144_dpi.moc"
