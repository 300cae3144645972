/*
 * Checks that LoadPicture turns each named XPM resource into a 32 by 32 pixmap matching Qt's own
 * reading of it, drawn in palette colours on a transparent background. A second pair of functions
 * writes broken XPM text to a temporary file and expects a null pixmap back. Qt Test runs each
 * checking function once per row of its _data partner.
 */
#include "platform/toolkit/load_picture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// The sixteen colours of the VGA palette, the only ones the pictures may use.
const QList<QRgb> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

class TestPictures final : public QObject {
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void damagedPictureIsNull_data();
    void damagedPictureIsNull();
};

void TestPictures::picture_data()
{
    QTest::addColumn<QString>("path");
    for (const char* name : {"app_icon", "configure", "vb_load", "compile", "add", "cancel", "ok"})
        QTest::newRow(name) << QStringLiteral(":/pictures/%1.xpm").arg(QLatin1String(name));
}

void TestPictures::picture()
{
    QFETCH(QString, path);
    // The program's own loader, which reads XPM without asking the image-format plugins, must
    // deliver what Qt's general reader does.
    const QPixmap pixmap = LoadPicture(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    QCOMPARE(pixmap.size(), QSize(32, 32));

    // One pixel format on both sides makes the comparison about pixels, and gives the loop below
    // plain alpha values.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image, QImage(path).convertToFormat(QImage::Format_ARGB32));
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++transparent;
                continue;
            }
            QCOMPARE(qAlpha(pixel), 255);
            // The mask drops the alpha byte, since palette entries hold only red, green and blue:
            // 0xFF800000 is looked up as 0x800000.
            QVERIFY2(kPalette.contains(pixel & 0xFFFFFF),
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(QColor(pixel).name())));
        }
    }
    QVERIFY2(transparent > 0, "no transparent background");
}

void TestPictures::damagedPictureIsNull_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray colours = "\"a c #000000\",\n\"b c None\",\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no strings") << QByteArray("/* XPM */\nstatic const char *x[] = {};\n");
    QTest::newRow("header not numbers") << QByteArray("static const char *x[] = {\"two by two\"};\n");
    // The header's third number promises three colours but two follow, so a loader trusting it
    // would take the row "ab" for a colour line.
    QTest::newRow("fewer colours than the header says")
        << QByteArray("static const char *x[] = {\"2 2 3 1\",\n" + colours + "\"ab\",\n\"ba\"};\n");
    QTest::newRow("fewer rows than the header says")
        << QByteArray("static const char *x[] = {\"2 3 2 1\",\n" + colours + "\"ab\",\n\"ba\"};\n");
}

void TestPictures::damagedPictureIsNull()
{
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("damaged.xpm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the text to disk before the loader opens the file by name.
    file.close();
    QVERIFY(LoadPicture(file.fileName()).isNull());
}

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
