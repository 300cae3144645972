// Build-time tool: turns the XPM pictures into C++ arrays of the pixels the screen takes as they are
// (premultiplied ARGB32), so that the program shows its pictures without decoding anything.
//
//   picture_pixels OUTPUT.cpp PICTURE.xpm...
//
// Each picture is named by its file's base name. A picture that Qt's XPM reader cannot read fails
// the build: a damaged picture must never become an empty button.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

QByteArray arrayName(const QString& name)
{
    return "k_" + name.toLatin1() + "_pixels";
}

// Eight pixels a line, as hexadecimal numbers: the value of a pixel is its word in any byte order.
QByteArray pixelArray(const QString& name, const QImage& image)
{
    QByteArray text = "alignas(16) constexpr std::uint32_t " + arrayName(name) + "[] = {";
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            text += column++ % 8 == 0 ? "\n   " : "";
            text += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
        }
    }
    return text + "\n};\n\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp PICTURE.xpm...\n", argv[0]);
        return 2;
    }
    QByteArray arrays;
    QByteArray table;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        const QString name = QFileInfo(path).completeBaseName();
        // Told the format: the XPM reader is part of Qt itself, and no other reader may guess.
        const QImage image = QImage(path, "XPM").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[i]);
            return 1;
        }
        arrays += pixelArray(name, image);
        table += "        {\"" + name.toLatin1() + "\", " + QByteArray::number(image.width()) + ", "
            + QByteArray::number(image.height()) + ", " + arrayName(name) + "},\n";
    }
    QSaveFile output(QFile::decodeName(argv[1]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    output.write("// Made by picture_pixels from the XPM pictures in resources/pictures; edit those.\n"
                 "#include \"platform/toolkit/program_pictures.h\"\n\n"
                 "#include <cstdint>\n\n"
                 "namespace {\n\n"
                 + arrays
                 + "} // namespace\n\n"
                   "std::span<const ProgramPicture> ProgramPictures()\n"
                   "{\n"
                   "    static constexpr ProgramPicture pictures[] = {\n"
                 + table
                 + "    };\n"
                   "    return pictures;\n"
                   "}\n");
    if (!output.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
