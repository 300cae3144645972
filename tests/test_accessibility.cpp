// What a screen reader gets from the three windows, through the interfaces Qt hands to the
// accessibility bus (not the widgets' properties): roles, names, relations, and actions that do
// what the clicks they stand for do, on the screen, in the state and in QBAR.INI. The offscreen
// platform has no accessibility bus, so the announcements are checked on a real one
// (tests/e2e/accessibility_test.sh, screen_reader_test.sh).

#include "config_dialog/config_dialog.h"
#include "main_window/main_window.h"
#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/picture_button.h"
#include "settings/app_state.h"
#include "support/settings_fixture.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {
using WindowOf = std::function<QWidget&()>;

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QAccessibleInterface* accessibleControl(QWidget& window, const QString& name)
{
    auto* control = window.findChild<QWidget*>(name);
    return control ? accessible(control) : nullptr;
}

void act(QAccessibleInterface* iface, const QString& action)
{
    QVERIFY(iface);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY2(actions->actionNames().contains(action), qPrintable(actions->actionNames().join(u',')));
    actions->doAction(action);
}

// Every interface under this one, itself included.
QList<QAccessibleInterface*> tree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> all{root};
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i))
            all += tree(child);
    }
    return all;
}

const char kTwoProjects[] = "[Settings]\r\nCount=2\r\nMAK1=C:\\WORK\\ONE.MAK\r\nMAK2=C:\\WORK\\TWO.MAK\r\n";
const char kVbIni[] = "[Visual Basic]\r\nvbpath=C:\\VB\r\n";

} // namespace

class TestAccessibility final : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void windowsHaveTheRolesReadersAnnounce_data();
    void windowsHaveTheRolesReadersAnnounce();
    void controlsAreNamedAsTheScreenShowsThem_data();
    void controlsAreNamedAsTheScreenShowsThem();
    void noDescriptionRepeatsTheName();
    void theListIsLabelledByItsCaption();
    void theLocationBoxesAreOneExclusiveChoice();
    void tickingThroughTheActionIsTheClick_data();
    void tickingThroughTheActionIsTheClick();
    void choosingAnEntryPutsItIntoTheField_data();
    void choosingAnEntryPutsItIntoTheField();
    void pressingThroughTheActionPressesTheButton();
};

void TestAccessibility::windowsHaveTheRolesReadersAnnounce_data()
{
    QTest::addColumn<WindowOf>("window");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("main window") << WindowOf([]() -> QWidget& { return Form1(); }) << QAccessible::Window;
    QTest::newRow("configuration") << WindowOf([]() -> QWidget& { return Form2(); }) << QAccessible::Dialog;
    QTest::newRow("Working") << WindowOf([]() -> QWidget& { return Working(); }) << QAccessible::Notification;
}

void TestAccessibility::windowsHaveTheRolesReadersAnnounce()
{
    QFETCH(WindowOf, window);
    QFETCH(QAccessible::Role, role);
    WindowFixture fixture;
    QWidget& shown = window();
    QAccessibleInterface* iface = accessible(&shown);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), shown.windowTitle());
}

void TestAccessibility::controlsAreNamedAsTheScreenShowsThem_data()
{
    QTest::addColumn<WindowOf>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    const WindowOf main = []() -> QWidget& { return Form1(); };
    const WindowOf dialog = []() -> QWidget& { return Form2(); };
    // The list shows a project, but it is named by its caption.
    QTest::newRow("project list") << main << "Filelist" << QAccessible::ComboBox << "Project Makefile";
    QTest::newRow("its label") << main << "Label1" << QAccessible::StaticText << "Project Makefile";
    QTest::newRow("Configure") << main << "PicBtn1" << QAccessible::Button << "Configure";
    QTest::newRow("Exit") << main << "Command3D2" << QAccessible::Button << "Exit";
    QTest::newRow("an option") << dialog << "Check3D2" << QAccessible::CheckBox << "Minimize On Load";
    QTest::newRow("a location") << dialog << "Check3D6" << QAccessible::RadioButton << "Option 2";
    // The Default location is a path on the screen, and so to a reader.
    QTest::newRow("Default's path") << dialog << "Label5" << QAccessible::StaticText << "C:\\VB\\VB.EXE";
    QTest::newRow("a path box") << dialog << "Text3" << QAccessible::EditableText << "Option 2 path";
    QTest::newRow("OK") << dialog << "PicBtn2" << QAccessible::Button << "OK";
}

void TestAccessibility::controlsAreNamedAsTheScreenShowsThem()
{
    QFETCH(WindowOf, window);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    WindowFixture fixture;
    fixture.profiles.write("VB.INI", kVbIni);
    fixture.profiles.write("QBAR.INI", kTwoProjects);
    Form1(); // loaded first, as at the program's start: it reads VB.INI for the dialog
    QAccessibleInterface* iface = accessibleControl(window(), control);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void TestAccessibility::noDescriptionRepeatsTheName()
{
    WindowFixture fixture;
    for (QWidget* window : {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(&Form2()),
                            static_cast<QWidget*>(&Working())}) {
        for (QAccessibleInterface* iface : tree(accessible(window))) {
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(name.isEmpty() || iface->text(QAccessible::Description) != name, qPrintable(name));
        }
    }
}

void TestAccessibility::theListIsLabelledByItsCaption()
{
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", kTwoProjects);
    MainWindow& form = Form1();
    QAccessibleInterface* box = accessible(form.Filelist);
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("C:\\WORK\\ONE.MAK"));
    const auto labels = box->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), form.Label1);
    // The field, a control of its own to the reader, has the list's name and holds its text.
    QAccessibleInterface* field = accessible(form.Filelist->lineEdit());
    QCOMPARE(box->indexOfChild(field), 1);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Project Makefile"));
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()),
             QStringLiteral("C:\\WORK\\ONE.MAK"));
}

void TestAccessibility::theLocationBoxesAreOneExclusiveChoice()
{
    WindowFixture fixture;
    ConfigDialog& dialog = Form2();
    QAccessibleInterface* form = accessible(&dialog);
    const QList<SSCheck*> boxes{dialog.Check3D4, dialog.Check3D5, dialog.Check3D6, dialog.Check3D7};
    QAccessibleInterface* group = accessible(boxes.front())->parent();
    QVERIFY(group);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("VB.EXE location"));
    QCOMPARE(group->parent()->object(), &dialog);
    QCOMPARE(group->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* box = accessible(boxes[i]);
        QCOMPARE(box->parent()->object(), group->object());
        QCOMPARE(group->indexOfChild(box), i);
        QCOMPARE(group->child(i)->object(), boxes[i]);
        QCOMPARE(form->indexOfChild(box), -1); // only through the group
    }
    // The group stands once among the dialog's children, and the other controls stay there.
    int groups = 0;
    for (int i = 0; i < form->childCount(); ++i)
        groups += form->child(i)->object() == group->object() ? 1 : 0;
    QCOMPARE(groups, 1);
    QVERIFY(form->indexOfChild(accessible(dialog.Text2)) >= 0);
    QCOMPARE(accessible(dialog.Check3D1)->role(), QAccessible::CheckBox);
    QCOMPARE(accessible(dialog.Check3D1)->parent()->object(), &dialog);
}

void TestAccessibility::tickingThroughTheActionIsTheClick_data()
{
    QTest::addColumn<QStringList>("ticked"); // boxes toggled through their action, in order
    QTest::addColumn<QStringList>("saved");  // what OK, pressed through its action, stores
    QTest::addColumn<QStringList>("unticked");
    QTest::newRow("Option 2 and Minimize On Load")
        << QStringList{"Check3D6", "Check3D2"} << QStringList{"EXELevel=2", "Minimize=1", "Reload=0"}
        << QStringList{"Check3D4", "Check3D5", "Check3D7"};
    QTest::newRow("the three options") << QStringList{"Check3D1", "Check3D2", "Check3D3"}
                                       << QStringList{"Reload=1", "Minimize=1", "VBINI=1", "EXELevel=0"}
                                       << QStringList{"Check3D5"};
    // Toggling the ticked location unticks it and chooses nothing else, as its click does.
    QTest::newRow("Default off") << QStringList{"Check3D4"} << QStringList{"EXELevel=0"}
                                 << QStringList{"Check3D4", "Check3D5", "Check3D6", "Check3D7"};
    QTest::newRow("Option 3, then Option 1") << QStringList{"Check3D7", "Check3D5"} << QStringList{"EXELevel=1"}
                                             << QStringList{"Check3D4", "Check3D6", "Check3D7"};
}

void TestAccessibility::tickingThroughTheActionIsTheClick()
{
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, saved);
    QFETCH(QStringList, unticked);
    WindowFixture fixture;
    Form1().show();
    act(accessible(Form1().PicBtn1), QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(Form2.isLoaded() && Form2().isVisible());
    ConfigDialog& dialog = Form2();
    for (const QString& name : ticked)
        act(accessibleControl(dialog, name), QAccessibleActionInterface::toggleAction());
    for (const QString& name : ticked) {
        if (unticked.contains(name))
            continue;
        QVERIFY2(dialog.findChild<SSCheck*>(name)->value(), qPrintable(name));
        QVERIFY2(accessibleControl(dialog, name)->state().checked, qPrintable(name));
    }
    for (const QString& name : unticked) {
        QVERIFY2(!dialog.findChild<SSCheck*>(name)->value(), qPrintable(name));
        QVERIFY2(!accessibleControl(dialog, name)->state().checked, qPrintable(name));
    }
    act(accessible(dialog.PicBtn2), QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!dialog.isVisible());
    for (const QString& line : saved) {
        const QString key = line.section(u'=', 0, 0);
        QCOMPARE(SettingsFixture::stored(key) + u'|' + key, line.section(u'=', 1) + u'|' + key);
    }
}

void TestAccessibility::choosingAnEntryPutsItIntoTheField_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("typed"); // the field's text before
    QTest::addColumn<int>("row");
    QTest::newRow("the closed list") << false << "" << 1;
    QTest::newRow("the open list") << true << "" << 1;
    // The entry the box last showed, while the field holds something typed.
    QTest::newRow("the first entry over a typed name") << false << "C:\\TYPED.MAK" << 0;
    QTest::newRow("the entry the list showed last") << false << "C:\\TYPED.MAK" << 1;
}

void TestAccessibility::choosingAnEntryPutsItIntoTheField()
{
    QFETCH(bool, open);
    QFETCH(QString, typed);
    QFETCH(int, row);
    WindowFixture fixture;
    fixture.profiles.write("QBAR.INI", kTwoProjects);
    MainWindow& form = Form1();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (row == 1 && !typed.isEmpty()) {
        // The list was open on this entry and closed again by the keys.
        form.Filelist->showPopup();
        QTRY_VERIFY(form.Filelist->view()->isVisible());
        QTest::keyClick(form.Filelist->view(), Qt::Key_Down);
        QTest::keyClick(form.Filelist->view(), Qt::Key_Escape);
        QTRY_VERIFY(!form.Filelist->view()->isVisible());
        QCoreApplication::processEvents(); // a reader's action comes after the closing has been handled
    }
    if (!typed.isEmpty())
        form.Filelist->setEditText(typed);
    if (open) {
        form.Filelist->showPopup();
        QTRY_VERIFY(form.Filelist->view()->isVisible());
    }
    QAccessibleInterface* list = accessible(form.Filelist)->child(0);
    QVERIFY(list);
    QCOMPARE(list->object(), form.Filelist->view());
    const QString entry = form.Filelist->itemText(row);
    QAccessibleInterface* item = nullptr;
    for (QAccessibleInterface* candidate : tree(list)) {
        if (candidate->role() == QAccessible::ListItem && candidate->text(QAccessible::Name) == entry)
            item = candidate;
    }
    QVERIFY(item);
    act(item, QAccessibleActionInterface::toggleAction());
    QCOMPARE(form.Filelist->currentText(), entry);
    QTRY_VERIFY(!form.Filelist->view()->isVisible());
}

void TestAccessibility::pressingThroughTheActionPressesTheButton()
{
    WindowFixture fixture;
    MainWindow& form = Form1();
    form.show();
    QSignalSpy minPressed(form.Command3D1, &QAbstractButton::clicked);
    act(accessible(form.Command3D1), QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(minPressed.size(), 1);
    // A disabled picture button (during a build) is not pressed.
    form.PicBtn4->setEnabled(false);
    QSignalSpy addPressed(form.PicBtn4, &QAbstractButton::clicked);
    act(accessible(form.PicBtn4), QAccessibleActionInterface::pressAction());
    QTest::qWait(300);
    QCOMPARE(addPressed.size(), 0);
    QVERIFY(fixture.inputPrompts.isEmpty());
    form.PicBtn4->setEnabled(true);
    act(accessible(form.PicBtn4), QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(fixture.inputPrompts.size(), 1);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
