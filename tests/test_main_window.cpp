#include "platform/controls_3d.h"
#include "platform/picture_button.h"
#include "platform/twips.h"
#include "settings/settings_links.h"
#include "styling/window_styling.h"
#include "support/pixel_probes.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

class TestMainWindow final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void windowHasItsCaptionSizeAndFocusOrder();
    void pictureButtonsShowTheirOwnPictures_data();
    void pictureButtonsShowTheirOwnPictures();
    void controlsKeepTheirColours_data();
    void controlsKeepTheirColours();
    void aKeyRightAfterStartUpGoesToFilelist_data();
    void aKeyRightAfterStartUpGoesToFilelist();
    void startUpCentresRegistersStylesThenLoads();
    void startUpFillsTheListWithItsCurrentText();
    void paintDrawsThePanelFrameAroundFilelist();
    void thePlainBackgroundIsTheButtonFace();
    void theIconIsTheFilingDrawer();
    void minMinimizes();
    void closingRunsTheCloseSteps();
    void exitUnregistersTwiceAndEnds();
    void addStoresTheAnswerAndRebuildsTheList();
    void configureHidesTheMainWindowAndShowsTheDialog();
};

void TestMainWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
}

void TestMainWindow::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Exit") << "Command3D2" << "Exit" << QRect(4860, 1380, 765, 405);
    QTest::newRow("Min") << "Command3D1" << "Min" << QRect(4860, 870, 765, 405);
    QTest::newRow("Add") << "PicBtn4" << "Add" << QRect(3660, 870, 1056, 915);
    QTest::newRow("Compile") << "PicBtn3" << "Compile" << QRect(2490, 870, 1056, 915);
    QTest::newRow("VB Load") << "PicBtn2" << "VB Load" << QRect(1320, 870, 1056, 915);
    QTest::newRow("Configure") << "PicBtn1" << "Configure" << QRect(150, 870, 1050, 915);
    QTest::newRow("Filelist") << "Filelist" << "Project Makefile" << QRect(240, 360, 5295, 300);
    QTest::newRow("Label1") << "Label1" << "Project Makefile" << QRect(144, 36, 3540, 228);
}

void TestMainWindow::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    WindowFixture fixture;
    const QWidget* control = Form1().findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), PixelsOfTwips(twips));
    QCOMPARE(control->accessibleName(), caption);
}

void TestMainWindow::windowHasItsCaptionSizeAndFocusOrder()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    QCOMPARE(form.windowTitle(), QStringLiteral("Visual Basic Quillbar"));
    QCOMPARE(form.size(), QSize(382, 129));
    // A fixed border that can still be maximized: no smaller, no resizing frame, but no largest size.
    QCOMPARE(form.minimumSize(), QSize(382, 129));
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(GetWindowLong(form.hWnd(), GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX), WS_MAXIMIZEBOX);
    QCOMPARE(form.PicBtn1->text(), QStringLiteral("Configure"));
    QCOMPARE(form.PicBtn1->toolTip(), QStringLiteral("Configure"));
    QCOMPARE(form.PicBtn1->picture().size(), QSize(32, 32));
    QCOMPARE(form.Command3D2->palette().color(QPalette::ButtonText), QColor(0, 0, 64));
    QVERIFY(!form.Timer1.isActive());
    QCOMPARE(form.Timer1.interval(), 500);

    const QList<QWidget*> expected{form.Filelist, form.PicBtn1, form.PicBtn2, form.PicBtn3,
                                   form.PicBtn4, form.Command3D1, form.Command3D2};
    QCOMPARE(FocusOrder(form.Filelist, expected), expected);
    QCOMPARE(form.Label1->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::pictureButtonsShowTheirOwnPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Configure") << "PicBtn1" << ":/pictures/configure.xpm";
    QTest::newRow("VB Load") << "PicBtn2" << ":/pictures/vb_load.xpm";
    QTest::newRow("Compile") << "PicBtn3" << ":/pictures/compile.xpm";
    QTest::newRow("Add") << "PicBtn4" << ":/pictures/add.xpm";
}

void TestMainWindow::pictureButtonsShowTheirOwnPictures()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    WindowFixture fixture;
    const auto* button = Form1().findChild<MabryPictureButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->picture().toImage(), QImage(picture).convertToFormat(button->picture().toImage().format()));
}

void TestMainWindow::controlsKeepTheirColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("color");
    const QColor darkBlue(0, 0, 64), lightGrey(192, 192, 192);
    QTest::newRow("Exit text") << "Command3D2" << int(QPalette::ButtonText) << darkBlue;
    QTest::newRow("Min text") << "Command3D1" << int(QPalette::ButtonText) << darkBlue;
    QTest::newRow("Label1 background") << "Label1" << int(QPalette::Window) << lightGrey;
    QTest::newRow("Filelist background") << "Filelist" << int(QPalette::Base) << lightGrey;
}

void TestMainWindow::controlsKeepTheirColours()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, color);
    WindowFixture fixture;
    // After the start-up steps: the dialog look gives the window its button-face colour, not
    // the controls theirs.
    const QWidget* control = Form1().findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->palette().color(QPalette::ColorRole(role)), color);
    if (role == QPalette::Window)
        QVERIFY(control->autoFillBackground());
}

void TestMainWindow::aKeyRightAfterStartUpGoesToFilelist_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Space") << int(Qt::Key_Space) << " ";
    QTest::newRow("Enter") << int(Qt::Key_Return) << "";
    QTest::newRow("a letter") << int(Qt::Key_A) << "a";
}

void TestMainWindow::aKeyRightAfterStartUpGoesToFilelist()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    WindowFixture fixture;
    MainWindow& form = Form1();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Exit is the first control created: a key meant for the list must not end the program.
    QVERIFY(form.Filelist->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::NoModifier);
    QCOMPARE(fixture.programEnds, 0);
    QVERIFY(Form1.isLoaded());
    QCOMPARE(form.Filelist->currentText(), text);
}

void TestMainWindow::startUpCentresRegistersStylesThenLoads()
{
    WindowFixture fixture;
    QStringList steps;
    QPoint placeAtRegistration;
    SetCtl3dObserver([&](const char* call, unsigned) {
        steps << QString::fromUtf8(call);
        if (MainWindow* form = Form1.ifLoaded(); form && steps.size() == 1)
            placeAtRegistration = QPoint(form->Left(), form->Top());
    });
    SetSettingsLinks({[&]() -> ProjectListControl& {
                          if (!steps.contains(QStringLiteral("list")))
                              steps << QStringLiteral("list");
                          return Form1().projectList();
                      },
                      {}});
    MainWindow& form = Form1();
    QCOMPARE(steps, (QStringList{"Ctl3dRegister", "Ctl3dAutoSubclass", "Ctl3dSubclassDlgEx", "list"}));
    // (12000 - 5730) / 2 = 3135 twips, 209 pixels; (12000 - 1935) / 2 = 5032 twips, which the
    // screen's whole pixels make 335, 5025 twips.
    QCOMPARE(placeAtRegistration, QPoint(3135, 5025));
    QCOMPARE(State().Ctl3dRegistered, int16_t(1));
    QCOMPARE(form.backColor(), kSystemButtonFace);
}

void TestMainWindow::startUpFillsTheListWithItsCurrentText()
{
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\r\nCount=2\r\nMAK1=C:\\A\\ONE.MAK\r\nMAK2=C:\\B\\TWO.MAK\r\n");
    MainWindow& form = Form1();
    QCOMPARE(form.Filelist->count(), 2);
    QCOMPARE(form.Filelist->itemText(1), QStringLiteral("C:\\B\\TWO.MAK"));
    QCOMPARE(form.Filelist->currentText(), QStringLiteral("C:\\A\\ONE.MAK"));
}

void TestMainWindow::paintDrawsThePanelFrameAroundFilelist()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    const QImage image = form.grab().toImage();
    // Filelist covers pixels 16..368 by 24..43. With margin 40 and inset 20 twips the black
    // outline lies 55 twips out, the raised outer edge 40 and the sunken inner edge 20.
    using namespace frame_colors;
    const QString wrong = WrongPixels(image, {
        {12, 30, kBlack}, {13, 30, kWhite}, {14, 30, kPlate}, {15, 30, kDark},     // left
        {100, 20, kBlack}, {100, 21, kWhite}, {100, 22, kPlate}, {100, 23, kDark}, // top
        {370, 30, kWhite}, {371, 30, kPlate}, {372, 30, kDark}, {373, 30, kBlack}, // right
        {100, 45, kWhite}, {100, 46, kPlate}, {100, 47, kDark}, {100, 48, kBlack}, // bottom
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(form.drawStyle(), int(DrawInsideSolid));
    QCOMPARE(form.fillStyle(), int(FillSolid));
    QCOMPARE(form.fillColor(), RGB(192, 192, 192));
}

void TestMainWindow::thePlainBackgroundIsTheButtonFace()
{
    WindowFixture fixture;
    const QImage image = Form1().grab().toImage();
    // The system colour 8000000F is the 3D palette's button face, not the white of a field; the
    // corners and the strip under the buttons show nothing but the window's background.
    using namespace frame_colors;
    const QString wrong = WrongPixels(image, {{2, 2, kPlate}, {5, 125, kPlate}, {379, 126, kPlate}});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestMainWindow::theIconIsTheFilingDrawer()
{
    const QIcon icon = ApplicationIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown = icon.pixmap(32, 32).toImage();
    QCOMPARE(shown, QImage(QStringLiteral(":/pictures/app_icon.xpm")).convertToFormat(shown.format()));
}

void TestMainWindow::minMinimizes()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    form.show();
    QTest::mouseClick(form.Command3D1, Qt::LeftButton);
    QVERIFY(form.windowState() & Qt::WindowMinimized);
}

void TestMainWindow::closingRunsTheCloseSteps()
{
    WindowFixture fixture;
    Form1().show();
    Form2();
    Working();
    fixture.ctl3dCalls.clear();
    Form1().close();
    QVERIFY(!Form1.isLoaded());
    QVERIFY(!Form2.isLoaded());
    QVERIFY(!Working.isLoaded());
    QCOMPARE(fixture.ctl3dCalls, QStringList{"Ctl3dUnregister"});
    QCOMPARE(fixture.programEnds, 0);
}

void TestMainWindow::exitUnregistersTwiceAndEnds()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    form.show();
    Form2();
    fixture.ctl3dCalls.clear();
    QTest::mouseClick(form.Command3D2, Qt::LeftButton);
    QVERIFY(!Form1.isLoaded());
    QVERIFY(!Form2.isLoaded());
    QCOMPARE(fixture.ctl3dCalls, (QStringList{"Ctl3dUnregister", "Ctl3dUnregister"}));
    QCOMPARE(fixture.programEnds, 1);
}

void TestMainWindow::addStoresTheAnswerAndRebuildsTheList()
{
    WindowFixture fixture;
    fixture.profiles.write("VB.INI", "[Visual Basic]\r\nvbpath=C:\\VB\r\n");
    MainWindow& form = Form1();
    fixture.inputAnswer = QStringLiteral("  D:\\WORK\\TOOL.MAK  ");
    QTest::mouseClick(form.PicBtn4, Qt::LeftButton);
    QCOMPARE(fixture.inputPrompts,
             QStringList{"Enter the name of the .MAK file for the project|Enter Project Name|C:\\VB\\"});
    QCOMPARE(form.Filelist->count(), 1);
    QCOMPARE(form.Filelist->itemText(0), QStringLiteral("D:\\WORK\\TOOL.MAK"));
    const QByteArray file = fixture.profiles.read("QBAR.INI");
    QVERIFY(file.contains("Count=1"));
    QVERIFY(file.contains("MAK1=D:\\WORK\\TOOL.MAK"));
}

void TestMainWindow::configureHidesTheMainWindowAndShowsTheDialog()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    form.show();
    const QPoint place = form.pos();
    QTest::mouseClick(form.PicBtn1, Qt::LeftButton);
    QVERIFY(form.isHidden());
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    QVERIFY(Form2.isLoaded() && Form2().isVisible());
    QTest::mouseClick(Form2().PicBtn1, Qt::LeftButton); // Cancel
    QVERIFY(form.isVisible());
    QCOMPARE(form.pos(), place);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
