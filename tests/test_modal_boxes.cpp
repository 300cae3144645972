#include "platform/input_box.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

Q_DECLARE_METATYPE(std::function<void()>)

class TestModalBoxes final : public QObject {
    Q_OBJECT
private slots:
    void titleBarHasOnlyTheCloseButton_data();
    void titleBarHasOnlyTheCloseButton();
};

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
    // The box is real here: it is looked at and closed from the event loop it runs.
    Qt::WindowFlags flags;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            flags = box->windowFlags();
            box->close();
        }
    });
    poll.start();
    showBox();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // Without the customize hint the window manager decides the buttons: it shows them all.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

QTEST_MAIN(TestModalBoxes)
#include "test_modal_boxes.moc"
