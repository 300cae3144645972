#include "platform/toolkit/load_picture.h"
#include "platform/toolkit/picture_button.h"
#include "support/picture_source.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// The sixteen colours of the VGA palette, the only ones the pictures may use.
const QList<QRgb> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

/// A picture button showing the picture, drawn at twice the scale, once enabled and once disabled.
QList<QImage> buttonAtTwiceTheScale(const QPixmap& picture)
{
    MabryPictureButton button;
    button.setText(QStringLiteral("Caption"));
    button.resize(70, 61);
    button.setPicture(picture);
    QList<QImage> drawn;
    for (const bool enabled : {true, false}) {
        button.setEnabled(enabled);
        QImage image(button.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        button.render(&image);
        drawn << image;
    }
    return drawn;
}

// Whether the picture's opaque pixels appear, exactly, somewhere in the image.
bool showsPicture(const QImage& image, const QImage& picture)
{
    const QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    const auto matchesAt = [&](int left, int top) {
        for (int y = 0; y < wanted.height(); ++y) {
            for (int x = 0; x < wanted.width(); ++x) {
                const QRgb pixel = wanted.pixel(x, y);
                if (qAlpha(pixel) != 0 && shown.pixel(left + x, top + y) != pixel)
                    return false;
            }
        }
        return true;
    };
    for (int top = 0; top + wanted.height() <= shown.height(); ++top) {
        for (int left = 0; left + wanted.width() <= shown.width(); ++left) {
            if (matchesAt(left, top))
                return true;
        }
    }
    return false;
}

} // namespace

class TestPictures final : public QObject {
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void pictureAtTwiceTheScale_data();
    void pictureAtTwiceTheScale();
    void unknownPictureIsNull();
    void damagedPictureFailsTheBuild_data();
    void damagedPictureFailsTheBuild();
};

void TestPictures::picture_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"app_icon", "configure", "vb_load", "compile", "add", "cancel", "ok"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPictures::picture()
{
    QFETCH(QString, name);
    // Made at build time from the XPM source; it must show what Qt's XPM reader makes of that.
    const QPixmap pixmap = LoadPicture(name.toStdString());
    QVERIFY2(!pixmap.isNull(), qPrintable(name));
    QCOMPARE(pixmap.size(), QSize(32, 32));
    QCOMPARE(pixmap.devicePixelRatio(), 1.0);

    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage source = PictureSource(name);
    QVERIFY2(!source.isNull(), qPrintable(name));
    QCOMPARE(image, source.convertToFormat(QImage::Format_ARGB32));
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++transparent;
                continue;
            }
            QCOMPARE(qAlpha(pixel), 255);
            QVERIFY2(kPalette.contains(pixel & 0xFFFFFF),
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(QColor(pixel).name())));
        }
    }
    QVERIFY2(transparent > 0, "no transparent background");
}

void TestPictures::pictureAtTwiceTheScale_data()
{
    picture_data();
}

void TestPictures::pictureAtTwiceTheScale()
{
    QFETCH(QString, name);
    const QPixmap pixmap = LoadPicture(name.toStdString());
    const QImage source = PictureSource(name);
    QVERIFY(!pixmap.isNull() && !source.isNull());

    // Crisp: every pixel of the picture a square of two by two screen pixels, none blurred.
    QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.drawPixmap(0, 0, pixmap);
    }
    drawn.setDevicePixelRatio(1);
    const QImage doubled =
        source.convertToFormat(QImage::Format_ARGB32).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32), doubled);

    // On a picture button, enabled and disabled, exactly as the picture decoded from the XPM shows,
    // and as crisp.
    const QList<QImage> button = buttonAtTwiceTheScale(pixmap);
    QCOMPARE(button, buttonAtTwiceTheScale(QPixmap::fromImage(source)));
    QVERIFY(showsPicture(button.front(), doubled));
}

void TestPictures::unknownPictureIsNull()
{
    QVERIFY(LoadPicture("no_such_picture").isNull());
    QVERIFY(LoadPicture("").isNull());
}

void TestPictures::damagedPictureFailsTheBuild_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray colours = "\"a c #000000\",\n\"b c None\",\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no strings") << QByteArray("/* XPM */\nstatic const char *x[] = {};\n");
    QTest::newRow("header not numbers") << QByteArray("/* XPM */\nstatic const char *x[] = {\"two by two\"};\n");
    QTest::newRow("fewer colours than the header says")
        << QByteArray("/* XPM */\nstatic const char *x[] = {\"2 2 3 1\",\n" + colours + "\"ab\",\n\"ba\"};\n");
    QTest::newRow("fewer rows than the header says")
        << QByteArray("/* XPM */\nstatic const char *x[] = {\"2 3 2 1\",\n" + colours + "\"ab\",\n\"ba\"};\n");
}

void TestPictures::damagedPictureFailsTheBuild()
{
    QFETCH(QByteArray, text);
    // The pictures are made at build time: a damaged one must stop the build, never become an
    // empty or half-drawn button.
    QTemporaryDir dir;
    const QString good = QStringLiteral(QUILLBAR_PICTURES_DIR "/ok.xpm");
    const QString damaged = dir.filePath(QStringLiteral("damaged.xpm"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const QString output = dir.filePath(QStringLiteral("program_pictures.cpp"));

    QProcess generator;
    generator.start(QStringLiteral(PICTURE_PIXELS_PATH), {output, good, damaged});
    QVERIFY(generator.waitForFinished());
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QVERIFY(generator.exitCode() != 0);
    QVERIFY(generator.readAllStandardError().contains("damaged.xpm"));
    QVERIFY(!QFile::exists(output));

    // The same run without the damaged one makes the file.
    generator.start(QStringLiteral(PICTURE_PIXELS_PATH), {output, good});
    QVERIFY(generator.waitForFinished());
    QCOMPARE(generator.exitCode(), 0);
    QVERIFY(QFile::exists(output));
}

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
