#include "fake_vb/fake_vb_fixture.h"
#include "main_window/filelist_marks.h"
#include "main_window/filelist_removal.h"
#include "main_window/project_commands.h"
#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/picture_button.h"
#include "platform/profile/profile_lock.h"
#include "platform/toolkit/twips.h"
#include "settings/settings_links.h"
#include "styling/window_styling.h"
#include "support/picture_source.h"
#include "support/settings_fixture.h"
#include "support/pixel_probes.h"
#include "support/warning_log.h"
#include "support/window_fixture.h"
#include "support/wine_prefix_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


Q_DECLARE_METATYPE(std::function<QWidget&()>)

namespace {
const QByteArray kThreeProjects =
    "[Settings]\r\nVBINI=1\r\nCount=3\r\nMAK1=P1.MAK\r\nMAK2=P2.MAK\r\nMAK3=P3.MAK\r\n";
const QByteArray kRecentFiles = "[Visual Basic]\r\nRecentFile1=R1.MAK\r\nRecentFile2=R2.MAK\r\n"
                                "RecentFile3=R3.MAK\r\nRecentFile4=R4.MAK\r\n";

QStringList entries(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// How the user asks for a context menu.
enum class MenuAsk { Mouse, MenuKey, ShiftF10 };

// Asks for the context menu as the user does and picks the item of that text from the menu it
// opens, if the menu has one; returns the menu's items (none when no menu opened). The mouse asks
// at a point of the target; the keys go where the focus is: the menu key's event, as Qt makes it,
// to the focused widget, Shift+F10 as a key press.
QStringList pickFromContextMenu(QWidget* target, const QPoint& pos, const QString& pick, MenuAsk ask = MenuAsk::Mouse)
{
    QStringList items;
    QTimer::singleShot(0, [&items, &pick] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            items << action->text();
            if (action->text() == pick)
                chosen = action;
        }
        if (chosen)
            menu->setActiveAction(chosen);
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    if (ask == MenuAsk::ShiftF10) {
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QContextMenuEvent event(ask == MenuAsk::Mouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard,
                                pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &event);
    }
    QCoreApplication::processEvents(); // the timer runs now if no menu's loop ran it
    return items;
}

// Shows the main window holding four recent files and three projects and opens its list; null when
// the list did not open.
QAbstractItemView* openTheListOfRecentFilesAndProjects(WindowFixture& fixture)
{
    fixture.profiles.write("VB.INI", kRecentFiles);
    fixture.profiles.write("QBAR.INI", kThreeProjects);
    MainWindow& form = Form1();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return nullptr;
    form.Filelist->showPopup();
    QAbstractItemView* view = form.Filelist->view();
    return QTest::qWaitFor([view] { return view->isVisible(); }) ? view : nullptr;
}
} // namespace

Q_DECLARE_METATYPE(MenuAsk)

class TestMainWindow final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void windowHasItsCaptionSizeAndFocusOrder();
    void eachWindowHasItsTitleBarButtons_data();
    void eachWindowHasItsTitleBarButtons();
    void pictureButtonsShowTheirOwnPictures_data();
    void pictureButtonsShowTheirOwnPictures();
    void pictureButtonsDisabledByABuildAreGreyed_data();
    void pictureButtonsDisabledByABuildAreGreyed();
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
    void droppedFilesAreAdded_data();
    void droppedFilesAreAdded();
    void droppedFilesAreStoredSoThatTheyWork_data();
    void droppedFilesAreStoredSoThatTheyWork();
    void textDroppedIntoTheFieldIsCopied_data();
    void textDroppedIntoTheFieldIsCopied();
    void deleteInTheOpenListRemovesTheHighlightedProject_data();
    void deleteInTheOpenListRemovesTheHighlightedProject();
    void contextMenusOfferRemoval_data();
    void contextMenusOfferRemoval();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void aLeftClickInTheOpenListPicksTheEntry_data();
    void aLeftClickInTheOpenListPicksTheEntry();
    void enterInTheFieldAddsNoEntry();
    void theOpenListGreysMakefilesThatAreGone();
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
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(TabOrder(form.Filelist, expected), expected + QList<QWidget*>{form.Filelist});
    QCOMPARE(form.Label1->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::eachWindowHasItsTitleBarButtons_data()
{
    QTest::addColumn<std::function<QWidget&()>>("window");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("maximize");
    QTest::newRow("main window") << std::function<QWidget&()>([]() -> QWidget& { return Form1(); })
                                 << true << true << true;
    QTest::newRow("configuration dialog") << std::function<QWidget&()>([]() -> QWidget& { return Form2(); })
                                          << true << false << false;
    QTest::newRow("working window") << std::function<QWidget&()>([]() -> QWidget& { return Working(); })
                                    << false << false << false;
}

void TestMainWindow::eachWindowHasItsTitleBarButtons()
{
    QFETCH(std::function<QWidget&()>, window);
    QFETCH(bool, close);
    QFETCH(bool, minimize);
    QFETCH(bool, maximize);
    WindowFixture fixture;
    const Qt::WindowFlags flags = window().windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), close);
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
    QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), maximize);
}

void TestMainWindow::pictureButtonsShowTheirOwnPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Configure") << "PicBtn1" << "configure";
    QTest::newRow("VB Load") << "PicBtn2" << "vb_load";
    QTest::newRow("Compile") << "PicBtn3" << "compile";
    QTest::newRow("Add") << "PicBtn4" << "add";
}

void TestMainWindow::pictureButtonsShowTheirOwnPictures()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    WindowFixture fixture;
    const auto* button = Form1().findChild<MabryPictureButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->picture().toImage(), PictureSource(picture).convertToFormat(button->picture().toImage().format()));
}

void TestMainWindow::pictureButtonsDisabledByABuildAreGreyed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Configure") << "PicBtn1";
    QTest::newRow("VB Load") << "PicBtn2";
    QTest::newRow("Compile") << "PicBtn3";
    QTest::newRow("Add") << "PicBtn4";
}

namespace {
// The most saturated colour of a part of an image, and its darkest pixel's lightness.
struct Colours {
    int saturation = 0;
    int darkest = 255;
};
Colours coloursOf(const QImage& image, const QRect& part)
{
    Colours colours;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            colours.saturation = std::max(colours.saturation, c.hsvSaturation());
            colours.darkest = std::min(colours.darkest, c.lightness());
        }
    }
    return colours;
}
} // namespace

// While a build runs the picture buttons are disabled, and must look it: the picture without its
// colours, the caption grey rather than black, so that nobody clicks on and wonders.
void TestMainWindow::pictureButtonsDisabledByABuildAreGreyed()
{
    QFETCH(QString, name);
    WindowFixture fixture;
    FakeVbFixture fake;
    MainWindow& form = Form1();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* button = form.findChild<MabryPictureButton*>(name);
    QVERIFY(button);
    // The picture above, the caption in the lower third (the button's text below its picture).
    const QRect picture(button->width() / 2 - 16, 8, 32, 32);
    const QRect caption(6, button->height() * 2 / 3, button->width() - 12, button->height() / 3 - 6);
    const QImage enabled = button->grab().toImage();
    QVERIFY(coloursOf(enabled, picture).saturation > 100);
    QVERIFY(coloursOf(enabled, caption).darkest < 40); // black text: the probe sees the caption

    qputenv("QUILLBAR_FAKE_VB_MS", "1500");
    State().EXELevel = 1;
    State().VbExePath = fake.program();
    form.Filelist->setEditText(QStringLiteral("D:\\WORK\\TOOL.MAK")); // an empty field builds nothing
    Compile();
    QVERIFY(!button->isEnabled());
    const QImage disabled = button->grab().toImage();
    const Colours picturePart = coloursOf(disabled, picture);
    const Colours captionPart = coloursOf(disabled, caption);
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), 15000);
    qunsetenv("QUILLBAR_FAKE_VB_MS");
    QVERIFY2(picturePart.saturation < 40, qPrintable(QString::number(picturePart.saturation)));
    const QColor grey = button->palette().color(QPalette::Disabled, QPalette::ButtonText);
    QVERIFY2(captionPart.darkest >= grey.lightness() - 8 && captionPart.darkest < 180,
             qPrintable(QStringLiteral("%1 for %2").arg(captionPart.darkest).arg(grey.name())));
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
    const auto observeCalls = OverrideCtl3dObserver([&](const char* call, unsigned) {
        steps << QString::fromUtf8(call);
        if (MainWindow* form = Form1.ifLoaded(); form && steps.size() == 1)
            placeAtRegistration = QPoint(form->outerLeftTwips(), form->outerTopTwips());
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
    QCOMPARE(shown, PictureSource(QStringLiteral("app_icon")).convertToFormat(shown.format()));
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

void TestMainWindow::droppedFilesAreAdded_data()
{
    QTest::addColumn<QList<QUrl>>("urls"); // none: only text is dropped
    QTest::addColumn<QString>("target");   // "field", "button", or "" for the window itself
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("during"); // "build", "lock" (another program holds QBAR.INI's), or ""
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("current"); // empty: the dropped text is typed into the field
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    const QList<QUrl> three{file("/w/A.MAK"), file("/w/B.MAK"), file("/w/C.MAK")};
    const QStringList none;
    QTest::newRow("one file") << QList<QUrl>{file("/w/ONE.MAK")} << "" << 1 << "" << true
                              << QStringList{"/w/ONE.MAK"} << "/w/ONE.MAK";
    QTest::newRow("three files on the field")
        << three << "field" << 1 << "" << true << QStringList{"/w/A.MAK", "/w/B.MAK", "/w/C.MAK"} << "/w/C.MAK";
    QTest::newRow("one file on a button") << QList<QUrl>{file("/w/ONE.MAK")} << "button" << 1 << "" << true
                                          << QStringList{"/w/ONE.MAK"} << "/w/ONE.MAK";
    QTest::newRow("a URL") << QList<QUrl>{QUrl("https://example.org/A.MAK")} << "" << 1 << "" << false << none
                           << "P1.MAK";
    QTest::newRow("a URL and a file") << QList<QUrl>{QUrl("https://example.org/A.MAK"), file("/w/B.MAK")} << ""
                                      << 1 << "" << true << QStringList{"/w/B.MAK"} << "/w/B.MAK";
    QTest::newRow("text") << QList<QUrl>() << "" << 1 << "" << false << none << "P1.MAK";
    QTest::newRow("text on the field, typed there as before") << QList<QUrl>() << "field" << 1 << "" << true
                                                             << none << "";
    QTest::newRow("a short name") << QList<QUrl>{file("/ab")} << "" << 1 << "" << true << none << "P1.MAK";
    QTest::newRow("at the cap") << QList<QUrl>{file("/w/A.MAK")} << "" << 100 << "" << true << none
                                << "/w/A.MAK";
    QTest::newRow("during a build") << three << "" << 1 << "build" << false << none << "P1.MAK";
    QTest::newRow("during a build, on the field") << three << "field" << 1 << "build" << false << none << "P1.MAK";
    QTest::newRow("three files, one wait for a held lock")
        << three << "" << 1 << "lock" << true << none << "/w/C.MAK";
}

void TestMainWindow::droppedFilesAreAdded()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, target);
    QFETCH(int, stored);
    QFETCH(QString, during);
    QFETCH(bool, accepted);
    QFETCH(QStringList, added);
    QFETCH(QString, current);
    WindowFixture fixture;
    FakeVbFixture fake;
    // "/w/" stands for a folder of real makefiles, as a file manager offers only files that are there.
    QTemporaryDir folder;
    const auto real = [&folder](QString path) {
        return path.startsWith(QStringLiteral("/w/")) ? path.replace(0, 2, folder.path()) : path;
    };
    for (QUrl& url : urls) {
        if (url.isLocalFile() && url.toLocalFile().startsWith(QStringLiteral("/w/"))) {
            url = QUrl::fromLocalFile(real(url.toLocalFile()));
            QFile makefile(url.toLocalFile());
            QVERIFY(makefile.open(QIODevice::WriteOnly));
        }
    }
    for (QString& name : added)
        name = real(name);
    current = real(current);
    QByteArray settings = "[Settings]\r\nCount=" + QByteArray::number(stored) + "\r\n";
    QStringList before;
    for (int i = 1; i <= stored; ++i) {
        settings += "MAK" + QByteArray::number(i) + "=P" + QByteArray::number(i) + ".MAK\r\n";
        before << QStringLiteral("P%1.MAK").arg(i);
    }
    fixture.profiles.write("QBAR.INI", settings);
    MainWindow& form = Form1();
    form.show();
    qputenv("QUILLBAR_FAKE_VB_MS", "1500");
    if (during == "build") {
        State().EXELevel = 1;
        State().VbExePath = fake.program();
        Compile();
        QVERIFY(form.Timer1.isActive());
    }
    std::optional<QLockFile> held;
    if (during == "lock") {
        held.emplace(fixture.profiles.path("QBAR.INI") + QStringLiteral(".lock"));
        QVERIFY(held->lock());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another program holds its lock"));
    }
    int waits = 0;
    const auto observeWaits = OverrideProfileLockWaitObserver([&waits](const QString&) { ++waits; });

    // As a file manager offers files: their URLs, and their paths as text as well.
    QMimeData data;
    QStringList paths;
    for (const QUrl& url : urls)
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    data.setText(urls.isEmpty() ? QStringLiteral("/w/TEXT.MAK") : paths.join(u'\n'));
    data.setUrls(urls);
    QWidget* on = target == "field" ? static_cast<QWidget*>(form.Filelist->lineEdit())
        : target == "button"        ? static_cast<QWidget*>(form.PicBtn2)
                                    : static_cast<QWidget*>(&form);
    const QPoint at = on->rect().center();
    // Offered as a move (Shift held), which would have the source delete the makefile.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(enter.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(on, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(on, &drop);
    const int waitsForTheDrop = waits;
    QCOMPARE(drop.isAccepted(), accepted);
    if (accepted) // text into the field as well: the source keeps it
        QCOMPARE(drop.dropAction(), Qt::CopyAction);

    QCOMPARE(waitsForTheDrop, during == "lock" ? 1 : 0);
    QCOMPARE(entries(*form.Filelist), before + added);
    if (current.isEmpty())
        QVERIFY(form.Filelist->currentText().contains(QStringLiteral("/w/TEXT.MAK")));
    else
        QCOMPARE(form.Filelist->currentText(), current);
    if (stored == 100) { // as Add at 100: stored as the 101st entry, never shown
        QCOMPARE(SettingsFixture::stored("Count"), QStringLiteral("101"));
        QCOMPARE(SettingsFixture::stored("MAK101"), real(QStringLiteral("/w/A.MAK")));
    }
    if (added.isEmpty() && stored < 100)
        QCOMPARE(fixture.profiles.read("QBAR.INI"), settings);
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1.isActive(), 15000);
    qunsetenv("QUILLBAR_FAKE_VB_MS");
}

void TestMainWindow::droppedFilesAreStoredSoThatTheyWork_data()
{
    // A file: address, with "@" for the row's folder and "#" for this computer's name; what the
    // folder holds under the name "A.MAK"; the list's new entry ("" when refused) and the one line
    // of standard error a refusal gives.
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("kind"); // "file", "folder", "fifo", "dangling link", "link", "none"
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a blank: quoted, one word")
        << QByteArray("file://@/my%20work/A.MAK") << "file" << "\"@/my work/A.MAK\"" << "";
    QTest::newRow("blanks at both ends of a name")
        << QByteArray("file://@/%20A.MAK%20") << "file" << "\"@/ A.MAK \"" << "";
    QTest::newRow("this computer by name") << QByteArray("file://#@/A.MAK") << "file" << "@/A.MAK" << "";
    QTest::newRow("localhost") << QByteArray("file://localhost@/A.MAK") << "file" << "@/A.MAK" << "";
    QTest::newRow("another computer")
        << QByteArray("file://otherhost@/A.MAK") << "file" << "" << "it is a file of another computer";
    QTest::newRow("a newline") << QByteArray("file://@/A%0A.MAK") << "file" << ""
                               << "its name holds a line break or a NUL";
    QTest::newRow("a carriage return") << QByteArray("file://@/A%0D.MAK") << "file" << ""
                                       << "its name holds a line break or a NUL";
    QTest::newRow("a NUL") << QByteArray("file://@/A.MAK%00.txt") << "file" << ""
                           << "its name holds a line break or a NUL";
    QTest::newRow("a double quote") << QByteArray("file://@/A%22B.MAK") << "file" << ""
                                    << "its name holds a double quote";
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("file://@/A%FF.MAK") << "file" << "" << "its name is not valid text";
    QTest::newRow("not UTF-8 though it reads as Latin-1")
        << QByteArray("file://@/%E9t%E9.MAK") << "file" << "" << "its name is not valid text";
    QTest::newRow("UTF-8 beyond Latin-1") << QByteArray("file://@/%D0%96.MAK") << "file" << "@/\u0416.MAK" << "";
    QTest::newRow("a folder") << QByteArray("file://@/A.MAK") << "folder" << "" << "it is a folder";
    QTest::newRow("a FIFO") << QByteArray("file://@/A.MAK") << "fifo" << "" << "it is not a regular file";
    QTest::newRow("a device") << QByteArray("file:///dev/zero") << "none" << "" << "it is not a regular file";
    QTest::newRow("a dangling link")
        << QByteArray("file://@/A.MAK") << "dangling link" << "" << "it is a link that leads nowhere";
    QTest::newRow("a link to a makefile") << QByteArray("file://@/A.MAK") << "link" << "@/A.MAK" << "";
    QTest::newRow("no such file") << QByteArray("file://@/A.MAK") << "none" << "" << "there is no such file";
}

// Each name as a file manager offers it, of a file that is there as it would be: stored so that the
// command line gives Visual Basic that file, or refused with one line on standard error and nothing
// written.
void TestMainWindow::droppedFilesAreStoredSoThatTheyWork()
{
    QFETCH(QByteArray, address);
    QFETCH(QString, kind);
    QFETCH(QString, added);
    QFETCH(QString, refusal);
    WindowFixture fixture;
    QTemporaryDir folder;
    const QByteArray encodedFolder = QUrl::fromLocalFile(folder.path()).toEncoded(QUrl::FullyEncoded).mid(7);
    address.replace('@', encodedFolder).replace('#', QUrl::toAce(QSysInfo::machineHostName()));
    added.replace(u'@', folder.path());
    const QUrl url = QUrl::fromEncoded(address, QUrl::StrictMode);
    QVERIFY2(url.isValid() && url.isLocalFile(), address.constData());
    // The file's name as the file system holds it: the address's bytes, whatever they are.
    const QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QByteArray cut = name.contains('\0') ? name.left(name.indexOf('\0')) : name; // what a NUL leaves
    QVERIFY(QDir().mkpath(QFile::decodeName(cut.left(cut.lastIndexOf('/')))));
    if (kind == "file")
        QVERIFY(::close(::open(cut.constData(), O_CREAT | O_WRONLY, 0600)) == 0);
    else if (kind == "folder")
        QVERIFY(::mkdir(cut.constData(), 0700) == 0);
    else if (kind == "fifo")
        QVERIFY(::mkfifo(cut.constData(), 0600) == 0);
    else if (kind == "dangling link")
        QVERIFY(::symlink("gone.MAK", cut.constData()) == 0);
    else if (kind == "link") {
        QVERIFY(::close(::open((cut + ".real").constData(), O_CREAT | O_WRONLY, 0600)) == 0);
        QVERIFY(::symlink("A.MAK.real", cut.constData()) == 0);
    }
    const QByteArray settings = "[Settings]\r\nCount=1\r\nMAK1=P1.MAK\r\n";
    fixture.profiles.write("QBAR.INI", settings);
    MainWindow& form = Form1();
    form.show();

    QMimeData data;
    data.setUrls({url});
    const QPoint at = form.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    WarningLog warnings;
    QApplication::sendEvent(&form, &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    if (added.isEmpty()) {
        QCOMPARE(warnings.messages(),
                 QStringList{QStringLiteral("\"%1\" is not added to the list: %2")
                                 .arg(QString::fromLatin1(url.toEncoded()), refusal)});
        QCOMPARE(entries(*form.Filelist), QStringList{"P1.MAK"});
        QCOMPARE(fixture.profiles.read("QBAR.INI"), settings);
        return;
    }
    QCOMPARE(warnings.messages(), QStringList());
    QCOMPARE(entries(*form.Filelist), (QStringList{"P1.MAK", added}));
    QCOMPARE(form.Filelist->currentText(), added);
    // The command line is split at blanks: the entry must come out as the one file's name.
    const QStringList words = QProcess::splitCommand(QStringLiteral("VB.EXE /M ") + added);
    QCOMPARE(words.size(), 3);
    QVERIFY2(QFileInfo(words[2]).isFile(), qPrintable(words[2]));
    QCOMPARE(QFile::encodeName(words[2]), name);
}

void TestMainWindow::textDroppedIntoTheFieldIsCopied_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a move asked for with Shift")
        << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::ShiftModifier) << true;
    QTest::newRow("a copy") << int(Qt::CopyAction) << 0 << true;
    QTest::newRow("only a move: refused") << int(Qt::MoveAction) << 0 << false;
}

// The source deletes what it gave when the drop reports a move: text dragged from an editor into
// the field must be a copy, the editor keeps it.
void TestMainWindow::textDroppedIntoTheFieldIsCopied()
{
    QFETCH(int, offered);
    QFETCH(int, modifiers);
    QFETCH(bool, accepted);
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\r\nCount=1\r\nMAK1=P1.MAK\r\n");
    MainWindow& form = Form1();
    form.show();
    QLineEdit* field = form.Filelist->lineEdit();
    field->clear();
    QMimeData data;
    data.setText(QStringLiteral("C:\\WORK\\TOOL.MAK"));
    const auto actions = Qt::DropActions(offered);
    const auto keys = Qt::KeyboardModifiers(modifiers);
    const QPoint at = field->rect().center();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(field, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(field, &move);
    QCOMPARE(move.isAccepted(), accepted);
    if (accepted)
        QCOMPARE(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(field, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    if (accepted)
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(field->text(), accepted ? QStringLiteral("C:\\WORK\\TOOL.MAK") : QString());
}

void TestMainWindow::deleteInTheOpenListRemovesTheHighlightedProject_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("deletes");
    QTest::addColumn<QStringList>("projects");
    QTest::newRow("a project") << 5 << 1 << QStringList{"P1.MAK", "P3.MAK"};
    QTest::newRow("a recent file of VB.INI") << 1 << 1 << QStringList{"P1.MAK", "P2.MAK", "P3.MAK"};
    // The second Delete takes the project that moved up into the highlighted row, not the one after.
    QTest::newRow("the first project, twice") << 4 << 2 << QStringList{"P3.MAK"};
}

void TestMainWindow::deleteInTheOpenListRemovesTheHighlightedProject()
{
    QFETCH(int, row);
    QFETCH(int, deletes);
    QFETCH(QStringList, projects);
    WindowFixture fixture;
    QAbstractItemView* view = openTheListOfRecentFilesAndProjects(fixture);
    QVERIFY(view);
    MainWindow& form = Form1();
    view->setCurrentIndex(form.Filelist->model()->index(row, 0));
    for (int n = 0; n < deletes; ++n)
        QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(entries(*form.Filelist), (QStringList{"R1.MAK", "R2.MAK", "R3.MAK", "R4.MAK"} + projects));
    QCOMPARE(SettingsFixture::stored("Count"), QString::number(projects.size()));
    // Still open, on the same row: the next entry, or the same recent file.
    QVERIFY(view->isVisible());
    QCOMPARE(view->currentIndex().row(), row);
    form.Filelist->hidePopup();
}

void TestMainWindow::contextMenusOfferRemoval_data()
{
    QTest::addColumn<bool>("onTheField");
    QTest::addColumn<int>("row"); // on the field: the entry whose text the field holds
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QStringList>("projects");
    QTest::addColumn<MenuAsk>("ask");
    const struct {
        const char* name;
        MenuAsk ask;
    } asks[] = {{"mouse", MenuAsk::Mouse}, {"menu key", MenuAsk::MenuKey}, {"Shift+F10", MenuAsk::ShiftF10}};
    for (const auto& how : asks) {
        const auto row = [&how](const char* what) -> QTestData& { return QTest::addRow("%s, %s", what, how.name); };
        row("a project in the open list") << false << 6 << true << QStringList{"P1.MAK", "P2.MAK"} << how.ask;
        row("a recent file in the open list") << false << 0 << false << QStringList{"P1.MAK", "P2.MAK", "P3.MAK"}
                                              << how.ask;
        row("the field holding a project") << true << 4 << true << QStringList{"P2.MAK", "P3.MAK"} << how.ask;
        row("the field holding a recent file") << true << 2 << false << QStringList{"P1.MAK", "P2.MAK", "P3.MAK"}
                                               << how.ask;
    }
}

void TestMainWindow::contextMenusOfferRemoval()
{
    QFETCH(bool, onTheField);
    QFETCH(int, row);
    QFETCH(bool, offered);
    QFETCH(QStringList, projects);
    QFETCH(MenuAsk, ask);
    WindowFixture fixture;
    fixture.profiles.write("VB.INI", kRecentFiles);
    fixture.profiles.write("QBAR.INI", kThreeProjects);
    MainWindow& form = Form1();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList items;
    if (onTheField) {
        form.Filelist->setEditText(form.Filelist->itemText(row));
        QLineEdit* field = form.Filelist->lineEdit();
        // The keys reach the box, which has the focus; the mouse the field under it.
        QWidget* target = ask == MenuAsk::Mouse ? static_cast<QWidget*>(field) : form.Filelist;
        items = pickFromContextMenu(target, field->rect().center(), FilelistRemoval::itemText(), ask);
        QVERIFY(items.size() > 1); // the field's own items stay
    } else {
        form.Filelist->showPopup();
        QAbstractItemView* view = form.Filelist->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex entry = form.Filelist->model()->index(row, 0);
        const QPoint at = view->visualRect(entry).center();
        if (ask == MenuAsk::Mouse) {
            items = pickFromContextMenu(view->viewport(), at, FilelistRemoval::itemText());
        } else {
            // The keys act on the highlighted entry, wherever the menu event says it is.
            view->setCurrentIndex(entry);
            items = pickFromContextMenu(view, QPoint(), FilelistRemoval::itemText(), ask);
        }
        QCOMPARE(items.size(), offered ? 1 : 0);
        // The right button's release, where no menu took it, must not pick the entry and close the list.
        const QString field = form.Filelist->currentText();
        QTest::qWait(QApplication::doubleClickInterval() + 100); // no longer the release of the opening
        QTest::mouseRelease(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QVERIFY(view->isVisible());
        QCOMPARE(form.Filelist->currentText(), field);
        form.Filelist->hidePopup();
    }
    QCOMPARE(items.contains(FilelistRemoval::itemText()), offered);
    QCOMPARE(entries(*form.Filelist).sliced(4), projects);
    QCOMPARE(SettingsFixture::stored("Count"), QString::number(projects.size()));
}

void TestMainWindow::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    for (const char* name : {"PicBtn1", "PicBtn2", "PicBtn3", "PicBtn4", "Command3D1", "Command3D2"}) {
        QTest::addRow("Return on %s", name) << name << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::addRow("keypad Enter on %s", name) << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::addRow("Space on %s", name) << name << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    }
    QTest::newRow("Ctrl+Return") << "PicBtn3" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
}

void TestMainWindow::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    WindowFixture fixture;
    MainWindow& form = Form1();
    auto* pressed = form.findChild<QAbstractButton*>(button);
    QVERIFY(pressed);
    // The handlers are not what is looked at here: the press alone.
    QObject::disconnect(pressed, &QAbstractButton::clicked, nullptr, nullptr);
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    pressed->setFocus();
    QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::qWait(300); // a press is played as a click is, a tenth of a second long
    QCOMPARE(clicks.size(), presses);
}

void TestMainWindow::aLeftClickInTheOpenListPicksTheEntry_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("a recent file of VB.INI") << 1;
    QTest::newRow("a project") << 5;
}

// The open list keeps the right button's release for its menu of its own; the left one still picks.
void TestMainWindow::aLeftClickInTheOpenListPicksTheEntry()
{
    QFETCH(int, row);
    WindowFixture fixture;
    QAbstractItemView* view = openTheListOfRecentFilesAndProjects(fixture);
    QVERIFY(view);
    MainWindow& form = Form1();
    QTest::qWait(QApplication::doubleClickInterval() + 100); // no longer the release of the opening
    const QPoint at = view->visualRect(form.Filelist->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(form.Filelist->currentText(), form.Filelist->itemText(row));
    QCOMPARE(fixture.profiles.read("QBAR.INI"), kThreeProjects);
}

// Enter in the field leaves the list as QBAR.INI holds it: a row only the list had would be lost
// at the next load, and would pass for a project that can be removed.
void TestMainWindow::enterInTheFieldAddsNoEntry()
{
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", kThreeProjects);
    MainWindow& form = Form1();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QStringList before = entries(*form.Filelist);
    QCOMPARE(before.sliced(4), (QStringList{"P1.MAK", "P2.MAK", "P3.MAK"}));
    QLineEdit* field = form.Filelist->lineEdit();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("NEW.MAK"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(entries(*form.Filelist), before);
    QCOMPARE(form.Filelist->currentText(), QStringLiteral("NEW.MAK"));
    QCOMPARE(fixture.profiles.read("QBAR.INI"), kThreeProjects);
}

QTEST_MAIN(TestMainWindow)
// Looked at each time the list opens, never while the window starts; the texts stay.
void TestMainWindow::theOpenListGreysMakefilesThatAreGone()
{
    WindowFixture fixture;
    const QTemporaryDir folder;
    const WinePrefixFixture prefix(folder.path() + QStringLiteral("/prefix"));
    const QString there = prefix.write(QStringLiteral("WORK/THERE.MAK"), "ExeName=\"THERE.EXE\"\r\n");
    const QString gone = folder.path() + QStringLiteral("/GONE.MAK");
    const QStringList projects{there, gone, "C:\\WORK\\THERE.MAK", "C:\\WORK\\LATER.MAK", "Q:\\UNMAPPED.MAK",
                               "RELATIVE.MAK"};
    QByteArray settings = "[Settings]\r\nCount=" + QByteArray::number(projects.size()) + "\r\n";
    for (int n = 0; n < projects.size(); ++n)
        settings += "MAK" + QByteArray::number(n + 1) + '=' + projects[n].toUtf8() + "\r\n";
    fixture.profiles.write("QBAR.INI", settings);
    MainWindow& form = Form1();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QComboBox& list = *form.Filelist;
    // Each row as "grey" (greyed and with the tooltip), "" (neither) or "half" (one of the two).
    const auto marked = [&list] {
        QStringList found;
        for (int row = 0; row < list.count(); ++row) {
            const bool grey = list.itemData(row, Qt::ForegroundRole).isValid();
            const QVariant tip = list.itemData(row, Qt::ToolTipRole);
            found << (grey && tip.toString() == FilelistMarks::tooltipText() ? "grey"
                      : !grey && !tip.isValid()                              ? ""
                                                                             : "half");
        }
        return found;
    };
    QCOMPARE(entries(list), projects);
    QCOMPARE(marked(), QStringList(projects.size(), QString()));

    list.showPopup();
    QTRY_VERIFY(list.view()->isVisible());
    QCOMPARE(marked(), (QStringList{"", "grey", "", "grey", "", ""}));
    QCOMPARE(list.itemData(1, Qt::ForegroundRole).value<QColor>(),
             list.palette().color(QPalette::Disabled, QPalette::Text));
    QCOMPARE(entries(list), projects);
    list.hidePopup();

    // Opened again: what is there now.
    prefix.write(QStringLiteral("WORK/LATER.MAK"), "");
    QVERIFY(QFile::remove(there));
    list.showPopup();
    QTRY_VERIFY(list.view()->isVisible());
    QCOMPARE(marked(), (QStringList{"grey", "grey", "grey", "", "", ""}));
    QCOMPARE(entries(list), projects);
    list.hidePopup();
}

#include "test_main_window.moc"
