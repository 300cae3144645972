// Stands in for the toolkit's LoadPicture: a window's or control's picture from the program's resources.
#include "platform/toolkit/load_picture.h"

#include <QFile>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

// The quoted strings of an XPM file (which is C source) in order, with \" and \\ taken as the
// characters they stand for.
std::vector<QByteArray> xpmStrings(const QByteArray& text)
{
    std::vector<QByteArray> strings;
    const char* p = text.constData();
    const char* const end = p + text.size();
    bool inComment = false;
    for (; p < end; ++p) {
        if (inComment) {
            if (*p == '*' && p + 1 < end && p[1] == '/') {
                inComment = false;
                ++p;
            }
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            inComment = true;
            ++p;
        } else if (*p == '"') {
            QByteArray string;
            for (++p; p < end && *p != '"'; ++p) {
                if (*p == '\\' && p + 1 < end)
                    ++p;
                string.append(*p);
            }
            strings.push_back(string);
        }
    }
    return strings;
}

} // namespace

QPixmap LoadPicture(const QString& path)
{
    // Every picture of the program is XPM, and Qt decodes XPM itself. Through QImageReader, even
    // told the format, Qt first reads every image-format plugin installed to see whether one of them
    // takes XPM over, before the first window shows; decoded from its strings, it reads none.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::vector<QByteArray> strings = xpmStrings(file.readAll());
    // Qt's decoder trusts the header's counts of colours and rows and would read past the strings.
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
    if (strings.empty()
        || std::sscanf(strings.front().constData(), "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4
        || width <= 0 || height <= 0 || colours <= 0 || charsPerPixel <= 0
        || strings.size() < 1 + std::size_t(colours) + std::size_t(height))
        return {};
    std::vector<const char*> lines;
    for (const QByteArray& string : strings)
        lines.push_back(string.constData());
    return QPixmap::fromImage(QImage(lines.data()));
}
