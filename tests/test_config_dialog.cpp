#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/picture_button.h"
#include "platform/window_system/frame_rule.h"
#include "settings/settings_file.h"
#include "settings/settings_profile.h"
#include "support/pixel_probes.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>

class TestConfigDialog final : public QObject {
    Q_OBJECT
private slots:
    void layoutHasItsControlsAndFocusOrder();
    void theFocusStartsOnTheFirstOption();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void anOptionBoxStoresWhatItShows_data();
    void anOptionBoxStoresWhatItShows();
    void cancelHidesTheDialog();
    void configureShowsTheSameDialogAgain();
    void loadWithoutAnyKeysChecksDefaultAndEmptiesThePaths();
    void loadChecksTheStoredOptionsAndLocation_data();
    void loadChecksTheStoredOptionsAndLocation();
    void optionBoxesStoreOneOrZeroAtOnce();
    void choosingALocationUnchecksTheOthers_data();
    void choosingALocationUnchecksTheOthers();
    void clickingTheCheckedLocationKeepsTheLevel();
    void okSavesEverythingAndReturns();
    void cancelKeepsTheStateAndWritesNothing();
    void enterIsOkAndEscapeIsCancel_data();
    void enterIsOkAndEscapeIsCancel();
    void editedPathsSurviveCancelAndReachTheNextSave();
    void aLongPathIsWrittenWholeAndReadBackCut();
    void pathsReadBeforeTheDialogWasShownComeFromTheFile();
    void label5ShowsTheVbPathOfBeforeTheLoad();
    void addStoresAnEditedUnsavedPathToo();
    void closingShowsTheMainWindowAndDiscardsTheDialog();
    void paintDrawsFourFramesAndTheSeparators();
    void onWaylandTheClientAreaStaysAsItIsBelowTheOwnTitleBar_data();
    void onWaylandTheClientAreaStaysAsItIsBelowTheOwnTitleBar();
    void onWaylandControlsAnswerAtTheirPlacesAndTheOwnCloseUnloads();
};

void TestConfigDialog::layoutHasItsControlsAndFocusOrder()
{
    WindowFixture fixture;
    ConfigDialog& dialog = Form2();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Configuration"));
    QCOMPARE(dialog.size(), QSize(414, 294));
    QCOMPARE(dialog.Check3D1->text(), QStringLiteral("Load Application After Compile"));
    QCOMPARE(dialog.Check3D2->text(), QStringLiteral("Minimize On Load"));
    QCOMPARE(dialog.Check3D3->text(), QStringLiteral("Load VB.INI Files"));
    QCOMPARE(dialog.Check3D4->text(), QString());
    QCOMPARE(dialog.PicBtn2->text(), QStringLiteral(" OK"));
    QCOMPARE(dialog.PicBtn1->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.Text2->geometry(), QRect(42, 120, 281, 21));
    QCOMPARE(dialog.Label5->geometry(), QRect(42, 88, 281, 21));
    QCOMPARE(dialog.Label5->palette().color(QPalette::Window), QColor(Qt::white));

    const QList<QWidget*> expected{dialog.Check3D1, dialog.Check3D2, dialog.Check3D3, dialog.Check3D4,
                                   dialog.Check3D5, dialog.Text2,    dialog.Check3D6, dialog.Text3,
                                   dialog.Check3D7, dialog.Text4,    dialog.PicBtn1,  dialog.PicBtn2};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(TabOrder(dialog.Check3D1, expected), expected + QList<QWidget*>{dialog.Check3D1});
}

void TestConfigDialog::theFocusStartsOnTheFirstOption()
{
    WindowFixture fixture;
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton); // Configure
    ConfigDialog& dialog = Form2();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialog.Check3D1->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(State().Reload, int16_t(1));
}

void TestConfigDialog::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // after a load without any settings
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Check3D1") << "Check3D1" << "Load Application After Compile" << QRect(1860, 90, 3405, 285);
    QTest::newRow("Check3D2") << "Check3D2" << "Minimize On Load" << QRect(1860, 420, 2175, 285);
    QTest::newRow("Check3D3") << "Check3D3" << "Load VB.INI Files" << QRect(1860, 750, 2175, 285);
    QTest::newRow("Check3D4") << "Check3D4" << "" << QRect(120, 1290, 375, 345);
    QTest::newRow("Label5") << "Label5" << "\\VB.EXE" << QRect(630, 1320, 4215, 315);
    QTest::newRow("Label1") << "Label1" << "Default" << QRect(5130, 1380, 1275, 255);
    QTest::newRow("Check3D5") << "Check3D5" << "" << QRect(120, 1770, 375, 345);
    QTest::newRow("Text2") << "Text2" << "" << QRect(630, 1800, 4215, 315);
    QTest::newRow("Label2") << "Label2" << "Option 1" << QRect(5130, 1860, 1275, 255);
    QTest::newRow("Check3D6") << "Check3D6" << "" << QRect(120, 2250, 375, 345);
    QTest::newRow("Text3") << "Text3" << "" << QRect(630, 2280, 4215, 315);
    QTest::newRow("Label3") << "Label3" << "Option 2" << QRect(5130, 2340, 1275, 255);
    QTest::newRow("Check3D7") << "Check3D7" << "" << QRect(120, 2730, 375, 345);
    QTest::newRow("Text4") << "Text4" << "" << QRect(630, 2760, 4215, 315);
    QTest::newRow("Label4") << "Label4" << "Option 3" << QRect(5130, 2820, 1275, 255);
    QTest::newRow("Cancel") << "PicBtn1" << "Cancel" << QRect(180, 3480, 1695, 735);
    QTest::newRow("OK") << "PicBtn2" << " OK" << QRect(4380, 3480, 1695, 735);
}

void TestConfigDialog::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, twips);
    WindowFixture fixture;
    const QWidget* control = Form2().findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), PixelsOfTwips(twips));
    QCOMPARE(control->property("text").toString(), text);
}

void TestConfigDialog::anOptionBoxStoresWhatItShows_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int16_t>("afterClick");
    // Only 1 ticks the box at load: a click on an unticked box stores 1 whatever was stored.
    QTest::newRow("0") << QByteArray("0") << int16_t(1);
    QTest::newRow("1") << QByteArray("1") << int16_t(0);
    QTest::newRow("2") << QByteArray("2") << int16_t(1);
    QTest::newRow("-1") << QByteArray("-1") << int16_t(1);
}

void TestConfigDialog::anOptionBoxStoresWhatItShows()
{
    QFETCH(QByteArray, stored);
    QFETCH(int16_t, afterClick);
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\nReload=" + stored + "\nMinimize=" + stored +
                                           "\nVBINI=" + stored + "\n");
    ConfigDialog& dialog = Form2();
    QTest::mouseClick(dialog.Check3D1, Qt::LeftButton);
    QTest::mouseClick(dialog.Check3D2, Qt::LeftButton);
    QTest::mouseClick(dialog.Check3D3, Qt::LeftButton);
    QCOMPARE(State().Reload, afterClick);
    QCOMPARE(State().Minimize, afterClick);
    QCOMPARE(State().VBINI, afterClick);
    QCOMPARE(dialog.Check3D1->value(), afterClick == 1);
}

void TestConfigDialog::cancelHidesTheDialog()
{
    WindowFixture fixture;
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton); // Configure
    QVERIFY(Form2().isVisible());
    QTest::mouseClick(Form2().PicBtn1, Qt::LeftButton); // Cancel
    QVERIFY(Form2.isLoaded());
    QVERIFY(Form2().isHidden());
    QVERIFY(Form1().isVisible());
}

void TestConfigDialog::configureShowsTheSameDialogAgain()
{
    WindowFixture fixture;
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton); // Configure
    ConfigDialog* first = &Form2();
    QTest::mouseClick(first->Check3D2, Qt::LeftButton);
    first->Text3->setText(QStringLiteral("/edited/vb"));
    QTest::mouseClick(first->PicBtn1, Qt::LeftButton); // Cancel
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton); // Configure again
    QCOMPARE(&Form2(), first);
    QVERIFY(Form2().Check3D2->value());
    QCOMPARE(Form2().Text3->text(), QStringLiteral("/edited/vb"));
    QCOMPARE(State().Minimize, int16_t(1));
}

void TestConfigDialog::loadWithoutAnyKeysChecksDefaultAndEmptiesThePaths()
{
    WindowFixture fixture;
    ConfigDialog& dialog = Form2();
    for (SSCheck* box : {dialog.Check3D1, dialog.Check3D2, dialog.Check3D3, dialog.Check3D5,
                         dialog.Check3D6, dialog.Check3D7})
        QVERIFY(!box->value());
    QVERIFY(dialog.Check3D4->value());
    QCOMPARE(dialog.Text2->text(), QString());
    QCOMPARE(dialog.Text3->text(), QString());
    QCOMPARE(dialog.Text4->text(), QString());
    QCOMPARE(dialog.Label5->text(), QStringLiteral("\\VB.EXE"));
}

void TestConfigDialog::loadChecksTheStoredOptionsAndLocation_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QList<bool>>("checked"); // Check3D1..Check3D7
    QTest::newRow("all options, option 2")
        << QByteArray("Reload=1\nMinimize=1\nVBINI=1\nEXELevel=2\n")
        << QList<bool>{true, true, true, false, false, true, false};
    // One option at a time, so that a box that shows another option's key is seen.
    QTest::newRow("Reload alone")
        << QByteArray("Reload=1\nMinimize=0\nVBINI=0\nEXELevel=1\n")
        << QList<bool>{true, false, false, false, true, false, false};
    QTest::newRow("Minimize alone")
        << QByteArray("Reload=0\nMinimize=1\nVBINI=0\nEXELevel=1\n")
        << QList<bool>{false, true, false, false, true, false, false};
    QTest::newRow("VBINI alone")
        << QByteArray("Reload=0\nMinimize=0\nVBINI=1\nEXELevel=1\n")
        << QList<bool>{false, false, true, false, true, false, false};
    QTest::newRow("flags other than 1 stay unchecked")
        << QByteArray("Reload=2\nMinimize=-1\nVBINI=0\nEXELevel=3\n")
        << QList<bool>{false, false, false, false, false, false, true};
    QTest::newRow("level out of range checks no location")
        << QByteArray("EXELevel=7\n") << QList<bool>{false, false, false, false, false, false, false};
}

void TestConfigDialog::loadChecksTheStoredOptionsAndLocation()
{
    QFETCH(QByteArray, settings);
    QFETCH(QList<bool>, checked);
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\n" + settings);
    ConfigDialog& dialog = Form2();
    const QList<SSCheck*> boxes{dialog.Check3D1, dialog.Check3D2, dialog.Check3D3, dialog.Check3D4,
                                dialog.Check3D5, dialog.Check3D6, dialog.Check3D7};
    QList<bool> actual;
    for (SSCheck* box : boxes)
        actual << box->value();
    QCOMPARE(actual, checked);
}

void TestConfigDialog::optionBoxesStoreOneOrZeroAtOnce()
{
    WindowFixture fixture;
    ConfigDialog& dialog = Form2();
    QTest::mouseClick(dialog.Check3D1, Qt::LeftButton);
    QTest::mouseClick(dialog.Check3D2, Qt::LeftButton);
    QTest::mouseClick(dialog.Check3D3, Qt::LeftButton);
    QCOMPARE(State().Reload, int16_t(1));
    QCOMPARE(State().Minimize, int16_t(1));
    QCOMPARE(State().VBINI, int16_t(1));
    QTest::mouseClick(dialog.Check3D2, Qt::LeftButton);
    QCOMPARE(State().Minimize, int16_t(0));
    QVERIFY(fixture.profiles.read("QBAR.INI").isEmpty());
}

void TestConfigDialog::choosingALocationUnchecksTheOthers_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const char* const names[] = {"Default", "Option 1", "Option 2", "Option 3"};
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            if (from != to)
                QTest::addRow("%s to %s", names[from], names[to]) << from << to;
        }
    }
}

void TestConfigDialog::choosingALocationUnchecksTheOthers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\nEXELevel=" + QByteArray::number(from) + "\n");
    ConfigDialog& dialog = Form2();
    const std::array<SSCheck*, 4> boxes{dialog.Check3D4, dialog.Check3D5, dialog.Check3D6, dialog.Check3D7};
    QVERIFY(boxes[from]->value());
    QTest::mouseClick(boxes[to], Qt::LeftButton);
    QCOMPARE(State().EXELevel, int16_t(to));
    for (int level = 0; level < 4; ++level)
        QVERIFY2(boxes[level]->value() == (level == to), qPrintable(QStringLiteral("box %1").arg(level)));
}

void TestConfigDialog::clickingTheCheckedLocationKeepsTheLevel()
{
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\nEXELevel=1\n");
    ConfigDialog& dialog = Form2();
    QTest::mouseClick(dialog.Check3D5, Qt::LeftButton);
    QCOMPARE(State().EXELevel, int16_t(1));
    QVERIFY(!dialog.Check3D4->value() && !dialog.Check3D5->value() && !dialog.Check3D6->value() &&
            !dialog.Check3D7->value());
    QTest::mouseClick(dialog.PicBtn2, Qt::LeftButton); // OK saves the old level
    QVERIFY(fixture.profiles.read("QBAR.INI").contains("EXELevel=1"));
    Form2.unload();
    QVERIFY(Form2().Check3D5->value());
}

void TestConfigDialog::okSavesEverythingAndReturns()
{
    WindowFixture fixture;
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton);
    ConfigDialog& dialog = Form2();
    QTest::mouseClick(dialog.Check3D2, Qt::LeftButton);
    QTest::mouseClick(dialog.Check3D6, Qt::LeftButton);
    dialog.Text3->setText(QStringLiteral("   /opt/vb/vb.sh  "));
    QTest::mouseClick(dialog.PicBtn2, Qt::LeftButton);
    const QByteArray file = fixture.profiles.read("QBAR.INI");
    QVERIFY(file.contains("Minimize=1"));
    QVERIFY(file.contains("EXELevel=2"));
    QVERIFY(file.contains("Option2=/opt/vb/vb.sh\r\n"));
    QCOMPARE(State().VbExePath, QStringLiteral("/opt/vb/vb.sh"));
    QVERIFY(dialog.isHidden());
    QVERIFY(Form1().isVisible());
}

void TestConfigDialog::cancelKeepsTheStateAndWritesNothing()
{
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\r\nEXELevel=1\r\nOption1=/usr/bin/one\r\n");
    const QByteArray before = fixture.profiles.read("QBAR.INI");
    ConfigDialog& dialog = Form2();
    QTest::mouseClick(dialog.Check3D1, Qt::LeftButton);
    QTest::mouseClick(dialog.Check3D7, Qt::LeftButton);
    QTest::mouseClick(dialog.PicBtn1, Qt::LeftButton);
    QCOMPARE(fixture.profiles.read("QBAR.INI"), before);
    QCOMPARE(State().Reload, int16_t(1));
    QCOMPARE(State().EXELevel, int16_t(3));
    // The level shown changed, the path did not follow yet.
    QCOMPARE(State().VbExePath, QStringLiteral("/usr/bin/one"));
    SaveSettings();
    const QByteArray after = fixture.profiles.read("QBAR.INI");
    QVERIFY(after.contains("Reload=1"));
    QVERIFY(after.contains("EXELevel=3"));
}

void TestConfigDialog::enterIsOkAndEscapeIsCancel_data()
{
    QTest::addColumn<QString>("focus"); // the control the key is typed in
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Enter on an option") << "Check3D2" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on a location") << "Check3D6" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter in a path box") << "Text3" << int(Qt::Key_Return) << true;
    QTest::newRow("Escape on an option") << "Check3D2" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in a path box") << "Text3" << int(Qt::Key_Escape) << false;
    // A focused button takes Enter itself: on Cancel it is Cancel.
    QTest::newRow("Enter on Cancel") << "PicBtn1" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape on OK") << "PicBtn2" << int(Qt::Key_Escape) << false;
}

void TestConfigDialog::enterIsOkAndEscapeIsCancel()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, saved);
    WindowFixture fixture;
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton);
    ConfigDialog& dialog = Form2();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(dialog.Check3D6, Qt::LeftButton);
    auto* control = dialog.findChild<QWidget*>(focus);
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTRY_VERIFY(dialog.isHidden());
    QVERIFY(Form1().isVisible());
    QCOMPARE(fixture.profiles.read("QBAR.INI").contains("EXELevel=2"), saved);
    QCOMPARE(QFile::exists(fixture.profiles.path("QBAR.INI")), saved); // Cancel writes nothing at all
}

void TestConfigDialog::editedPathsSurviveCancelAndReachTheNextSave()
{
    WindowFixture fixture;
    ConfigDialog& dialog = Form2();
    dialog.show();
    dialog.Text4->setText(QStringLiteral("/usr/local/bin/vb3"));
    QTest::mouseClick(dialog.PicBtn1, Qt::LeftButton);
    dialog.show();
    QCOMPARE(Form2().Text4->text(), QStringLiteral("/usr/local/bin/vb3"));
    SaveSettings();
    QVERIFY(fixture.profiles.read("QBAR.INI").contains("Option3=/usr/local/bin/vb3"));
}

void TestConfigDialog::aLongPathIsWrittenWholeAndReadBackCut()
{
    WindowFixture fixture;
    const QString longPath = QStringLiteral("/") + QString(150, u'p');
    Form2().Text2->setText(longPath);
    QTest::mouseClick(Form2().PicBtn2, Qt::LeftButton);
    QVERIFY(fixture.profiles.read("QBAR.INI").contains(("Option1=" + longPath).toUtf8()));
    Form2.unload();
    QCOMPARE(Form2().Text2->text(), longPath.left(124));
}

void TestConfigDialog::pathsReadBeforeTheDialogWasShownComeFromTheFile()
{
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", "[Settings]\r\nOption1=  /a/vb  \r\nOption3=/c/vb\r\n");
    Form1();
    QVERIFY(!Form2.isLoaded());
    SaveSettings();
    QVERIFY(Form2.isLoaded());
    QVERIFY(Form2().isHidden());
    const QByteArray file = fixture.profiles.read("QBAR.INI");
    QCOMPARE(ReadSetting(QStringLiteral("Option1")), QStringLiteral("/a/vb"));
    QCOMPARE(ReadSetting(QStringLiteral("Option3")), QStringLiteral("/c/vb"));
    QVERIFY(file.contains("Option2=\r\n"));
    QVERIFY(!file.contains("VB.EXE"));
}

void TestConfigDialog::label5ShowsTheVbPathOfBeforeTheLoad()
{
    WindowFixture fixture;
    fixture.profiles.write("VB.INI", "[Visual Basic]\r\nvbpath=C:\\OLD\r\n");
    Form1(); // loads the state: VbPath C:\OLD
    fixture.profiles.write("VB.INI", "[Visual Basic]\r\nvbpath=C:\\NEW\r\n");
    ConfigDialog& dialog = Form2();
    QCOMPARE(dialog.Label5->text(), QStringLiteral("C:\\OLD\\VB.EXE"));
    QCOMPARE(State().VbPath, QStringLiteral("C:\\NEW"));
    dialog.hide();
    LoadSettings();
    dialog.show();
    QCOMPARE(dialog.Label5->text(), QStringLiteral("C:\\OLD\\VB.EXE"));
}

void TestConfigDialog::addStoresAnEditedUnsavedPathToo()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    Form2().Text2->setText(QStringLiteral("/edited/but/unsaved"));
    fixture.inputAnswer = QStringLiteral("/work/app.mak");
    QTest::mouseClick(form.PicBtn4, Qt::LeftButton);
    const QByteArray file = fixture.profiles.read("QBAR.INI");
    QVERIFY(file.contains("Option1=/edited/but/unsaved"));
    QVERIFY(file.contains("MAK1=/work/app.mak"));
}

void TestConfigDialog::closingShowsTheMainWindowAndDiscardsTheDialog()
{
    WindowFixture fixture;
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton);
    Form2().Text2->setText(QStringLiteral("typed"));
    Form2().close();
    QVERIFY(!Form2.isLoaded());
    QVERIFY(Form1().isVisible());
    QCOMPARE(Form2().Text2->text(), QString()); // a fresh load
}

void TestConfigDialog::paintDrawsFourFramesAndTheSeparators()
{
    WindowFixture fixture;
    const QImage image = Form2().grab().toImage();
    // Text2 is 42..322 by 120..140: its frame's black outline is 55 twips out, left at 38.
    QCOMPARE(image.pixelColor(38, 130), QColor(Qt::black));
    QCOMPARE(image.pixelColor(39, 130), QColor(Qt::white));
    // Each of the four boxes has its own frame: Label5's bottom outline sits above Text2's top.
    QCOMPARE(image.pixelColor(200, 113), QColor(Qt::black));
    QCOMPARE(image.pixelColor(200, 116), QColor(Qt::black));
    // Text3 (152..172) and Text4 (184..204) have theirs too, at the same distance.
    using namespace frame_colors;
    const QString wrong = WrongPixels(image, {
        {38, 162, kBlack}, {39, 162, kWhite}, {41, 162, kDark},  // Text3, left
        {38, 194, kBlack}, {39, 194, kWhite}, {41, 194, kDark},  // Text4, left
        {200, 148, kBlack}, {200, 180, kBlack},                  // their top outlines
        // Label5 (42..322 by 88..108) draws a single line on its own edge, inside its frame.
        {42, 98, kBlack}, {43, 98, kWhite}, {200, 88, kBlack}, {200, 89, kWhite},
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Separators: white at 1140 twips (76 px), dark grey at 1170 (78 px), across the whole width.
    QCOMPARE(image.pixelColor(0, 76), QColor(Qt::white));
    QCOMPARE(image.pixelColor(413, 78), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(0, 220), QColor(Qt::white));
    QCOMPARE(image.pixelColor(413, 222), QColor(128, 128, 128));
}

namespace {
Form& loadWindow(const QString& name)
{
    if (name == u"Working")
        return Working();
    return Form2();
}

void unloadWindow(const QString& name)
{
    if (name == u"Working")
        Working.unload();
    else
        Form2.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* ownTitleBar(const QWidget& window)
{
    return window.findChild<QWidget*>(QStringLiteral("quillbarTitleBar"), Qt::FindDirectChildrenOnly);
}

// The window's controls by name, with their places.
QMap<QString, QRect> placesOf(const QWidget& window)
{
    QMap<QString, QRect> places;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != ownTitleBar(window))
            places.insert(child->objectName(), child->geometry());
    }
    return places;
}
} // namespace

void TestConfigDialog::onWaylandTheClientAreaStaysAsItIsBelowTheOwnTitleBar_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("the dialog") << QStringLiteral("Form2") << true;
    QTest::newRow("Working") << QStringLiteral("Working") << false;
}

void TestConfigDialog::onWaylandTheClientAreaStaysAsItIsBelowTheOwnTitleBar()
{
    QFETCH(QString, window);
    QFETCH(bool, closeButton);
    WindowFixture fixture;
    Form1(); // whose load registers the 3D look both windows are drawn with
    Form& elsewhere = loadWindow(window);
    QVERIFY(!ownTitleBar(elsewhere));
    const QSize clientSize = elsewhere.size();
    const QImage client = elsewhere.grab().toImage();
    const QMap<QString, QRect> places = placesOf(elsewhere);
    unloadWindow(window);

    WindowSystem wayland = WindowSystem::Wayland;
    const auto system = OverrideWindowSystem(&wayland);
    Form& form = loadWindow(window);
    const QWidget* bar = ownTitleBar(form);
    QVERIFY(bar);
    QCOMPARE(bool(bar->findChild<QAbstractButton*>()), closeButton);
    // The window grows by the bar; the client area below it is as it is elsewhere: its size, its
    // controls' places (in the window, moved down by the bar) and its painting (panel frames).
    const QPoint origin = form.clientOrigin();
    QCOMPARE(origin, QPoint(0, bar->height()));
    QCOMPARE(form.size(), clientSize + QSize(0, bar->height()));
    QCOMPARE(form.minimumSize(), form.size()); // the size taken back to is the grown one
    QMap<QString, QRect> expected;
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        expected.insert(it.key(), it.value().translated(origin));
    QCOMPARE(placesOf(form), expected);
    QCOMPARE(form.grab(QRect(origin, clientSize)).toImage(), client);
}

void TestConfigDialog::onWaylandControlsAnswerAtTheirPlacesAndTheOwnCloseUnloads()
{
    WindowFixture fixture;
    WindowSystem wayland = WindowSystem::Wayland;
    const auto system = OverrideWindowSystem(&wayland);
    Form1().show();
    QTest::mouseClick(Form1().PicBtn1, Qt::LeftButton); // Configure
    ConfigDialog& dialog = Form2();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Clicked through the window, as the compositor delivers it: the window finds the control.
    const QPoint minimizeOnLoad = dialog.clientOrigin() + PixelsOfTwips(QRect(1860, 420, 2175, 285)).center();
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, minimizeOnLoad);
    QCOMPARE(State().Minimize, int16_t(1));
    QVERIFY(dialog.Check3D2->value());
    // The bar's close does what closing the dialog does: it is unloaded, the main window shown.
    dialog.Text2->setText(QStringLiteral("typed"));
    ownTitleBar(dialog)->findChild<QAbstractButton*>()->click();
    QVERIFY(!Form2.isLoaded());
    QVERIFY(Form1().isVisible());
    QCOMPARE(Form2().Text2->text(), QString());
}

QTEST_MAIN(TestConfigDialog)
#include "test_config_dialog.moc"
