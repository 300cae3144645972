// Stands in for the toolkit's LoadPicture: a window's or control's picture from the program's resources.
#include "platform/load_picture.h"

#include <QImageReader>

QPixmap LoadPicture(const QString& path)
{
    // Every picture of the program is XPM, which Qt reads itself. Left to detect the format, the
    // reader loads every image-format plugin installed (and the libraries behind them) just to ask
    // each whether it reads XPM, which costs start-up time and memory before the first window shows.
    QImageReader reader(path, QByteArrayLiteral("xpm"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
