// Build-time tool: writes the application picture as a PNG of a given size, so the installed icons
// are always made from the one picture the program itself shows.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PICTURE.xpm OUTPUT.png SIZE\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool sizeValid = false;
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&sizeValid);
    if (!sizeValid || size <= 0) {
        std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[3]);
        return 2;
    }

    QImage image(input);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    // Nearest neighbour keeps the 16-colour pixel art crisp; any smoothing would blur it into colours
    // the picture never had.
    image = image.convertToFormat(QImage::Format_ARGB32)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
