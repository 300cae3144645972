/*
 * Opens real modal boxes through MsgBox and InputBox, examines them while they are up, and checks
 * what they showed and answered. Because such a call blocks until its box closes, the tests go
 * through whileShown, which runs the examining callback from the box's own event loop. Callbacks
 * copy what they see into locals of the test, and the comparisons follow once the box is closed.
 * The last test also puts scoped overrides in place of the input box and uses whileShown to tell
 * whether a real one appeared.
 */
#include "platform/toolkit/input_box.h"
#include "platform/toolkit/message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Lets a test data column hold a callable, as the "showBox" column does; addColumn and QFETCH need
// a registered metatype.
Q_DECLARE_METATYPE(std::function<void()>)

class TestModalBoxes final : public QObject {
    Q_OBJECT
private slots:
    void titleBarHasOnlyTheCloseButton_data();
    void titleBarHasOnlyTheCloseButton();
    void inputBoxShowsItsDefaultAndAnswersOnlyOk_data();
    void inputBoxShowsItsDefaultAndAnswersOnlyOk();
    void messageBoxShowsTheIconOfItsType_data();
    void messageBoxShowsTheIconOfItsType();
    void overridesNestAndPutTheRealBoxBack();

private:
    /// Runs `showBox` (which shows a modal box and returns when it is closed) and meanwhile hands
    /// the box, once it is up, to `useBox`, which must close it.
    void whileShown(const std::function<void()>& showBox, const std::function<void(QWidget*)>& useBox);
};

void TestModalBoxes::whileShown(const std::function<void()>& showBox, const std::function<void(QWidget*)>& useBox)
{
    // The box is real here: it is looked at and closed from the event loop it runs.
    QTimer poll;
    poll.setInterval(10);
    // The timer must be running before showBox blocks. Ticks that come before a modal widget is
    // active do nothing, so the box may take several intervals to appear.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            // Stopped first, so that events handled inside useBox cannot bring another tick for
            // the same box.
            poll.stop();
            useBox(box);
            // The box is read again after useBox, which may therefore close it but must not delete
            // it.
            if (box->isVisible()) // a failed check inside useBox left it up
                box->close();
        }
    });
    poll.start();
    // If showBox returns without a modal box, useBox is never called and the timer ends with this
    // scope. The override test relies on this.
    showBox();
}

void TestModalBoxes::titleBarHasOnlyTheCloseButton_data()
{
    QTest::addColumn<std::function<void()>>("showBox");
    QTest::newRow("message box") << std::function<void()>([] { MsgBox(QStringLiteral("Text"), MB_OK); });
    QTest::newRow("message box with icon")
        << std::function<void()>([] { MsgBox(QStringLiteral("Text"), MB_ICONINFORMATION, QStringLiteral("Error")); });
    QTest::newRow("input box") << std::function<void()>([] {
        InputBox(QStringLiteral("Prompt"), QStringLiteral("Title"), QStringLiteral("first"));
    });
}

void TestModalBoxes::titleBarHasOnlyTheCloseButton()
{
    QFETCH(std::function<void()>, showBox);
    Qt::WindowFlags flags;
    bool fixedSize = false;
    whileShown(showBox, [&](QWidget* box) {
        flags = box->windowFlags();
        // Equal minimum and maximum sizes leave nothing to resize.
        fixedSize = box->minimumSize() == box->maximumSize();
        box->close();
    });
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Some window managers offer maximizing for any window that can be resized.
    QVERIFY(fixedSize);
}

void TestModalBoxes::inputBoxShowsItsDefaultAndAnswersOnlyOk_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    // Typed text is added to the default: "C:\VB\" and "APP.MAK" give "C:\VB\APP.MAK". Cancel
    // answers an empty string whatever the field holds.
    QTest::newRow("OK with the default") << true << "" << "C:\\VB\\";
    QTest::newRow("OK with more typed") << true << "APP.MAK" << "C:\\VB\\APP.MAK";
    QTest::newRow("Cancel with the default") << false << "" << "";
    QTest::newRow("Cancel with more typed") << false << "APP.MAK" << "";
}

void TestModalBoxes::inputBoxShowsItsDefaultAndAnswersOnlyOk()
{
    QFETCH(bool, ok);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QString shown, prompt, title;
    QString result;
    whileShown([&] { result = InputBox(QStringLiteral("Enter a name"), QStringLiteral("Name"), QStringLiteral("C:\\VB\\")); },
               [&](QWidget* widget) {
                   auto* box = qobject_cast<QInputDialog*>(widget);
                   // A failed check leaves only this callback; whileShown then closes the box, so
                   // InputBox can still return.
                   QVERIFY(box);
                   // Read before any typing, so the default is expected here in every row.
                   shown = box->textValue();
                   prompt = box->labelText();
                   title = box->windowTitle();
                   auto* field = box->findChild<QLineEdit*>();
                   QVERIFY(field);
                   // Moves the cursor to the end and drops any selection, which the first key
                   // would otherwise replace.
                   field->end(false);
                   QTest::keyClicks(field, typed);
                   // The buttons, as a user presses them.
                   auto* buttons = box->findChild<QDialogButtonBox*>();
                   QVERIFY(buttons);
                   QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                                     Qt::LeftButton);
               });
    QCOMPARE(shown, QStringLiteral("C:\\VB\\"));
    QCOMPARE(prompt, QStringLiteral("Enter a name"));
    QCOMPARE(title, QStringLiteral("Name"));
    QCOMPARE(result, answer);
}

void TestModalBoxes::messageBoxShowsTheIconOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("icon");
    QTest::newRow("plain") << int(MB_OK) << int(QMessageBox::NoIcon);
    QTest::newRow("information") << int(MB_ICONINFORMATION) << int(QMessageBox::Information);
}

void TestModalBoxes::messageBoxShowsTheIconOfItsType()
{
    QFETCH(int, type);
    QFETCH(int, icon);
    // No icon has the value -1, so the comparison fails if the callback never got as far as
    // reading one.
    int shownIcon = -1;
    QString text, title;
    whileShown([&] { MsgBox(QStringLiteral("Please Close Visual Basic"), type, QStringLiteral("Error")); },
               [&](QWidget* widget) {
                   auto* box = qobject_cast<QMessageBox*>(widget);
                   QVERIFY(box);
                   shownIcon = int(box->icon());
                   text = box->text();
                   title = box->windowTitle();
                   box->close();
               });
    QCOMPARE(shownIcon, icon);
    QCOMPARE(text, QStringLiteral("Please Close Visual Basic"));
    QCOMPARE(title, QStringLiteral("Error"));
}

void TestModalBoxes::overridesNestAndPutTheRealBoxBack()
{
    const auto answerTo = [](const QString& who) {
        // Captures the name by value, since the responder is called after answerTo has returned.
        return [who](const QString&, const QString&, const QString&) { return who; };
    };
    // Who answered the box: an override by its name, or the real box (closed at once).
    const auto answeredBy = [this] {
        QString answer;
        // Stays false when an override answers, because no modal widget appears for the timer to
        // find.
        bool realBox = false;
        whileShown([&] { answer = InputBox(QStringLiteral("Prompt"), QStringLiteral("Title"), QString()); },
                   [&](QWidget* box) {
                       realBox = true;
                       box->close();
                   });
        return realBox ? QStringLiteral("the real box") : answer;
    };
    {
        // The returned object must be kept in a named variable: the override lasts as long as it
        // does. Leaving the inner scope brings "outer" back, and leaving this one the real box.
        const auto outer = OverrideInputBoxResponder(answerTo(QStringLiteral("outer")));
        {
            const auto inner = OverrideInputBoxResponder(answerTo(QStringLiteral("inner")));
            QCOMPARE(answeredBy(), QStringLiteral("inner"));
        }
        QCOMPARE(answeredBy(), QStringLiteral("outer"));
    }
    QCOMPARE(answeredBy(), QStringLiteral("the real box"));
}

// Widgets need the QApplication that this main creates.
QTEST_MAIN(TestModalBoxes)
#include "test_modal_boxes.moc"
