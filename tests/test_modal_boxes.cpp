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
    bool fixedSize = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            flags = box->windowFlags();
            fixedSize = box->minimumSize() == box->maximumSize();
            box->close();
        }
    });
    poll.start();
    showBox();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Some window managers offer maximizing for any window that can be resized.
    QVERIFY(fixedSize);
}

QTEST_MAIN(TestModalBoxes)
#include "test_modal_boxes.moc"
