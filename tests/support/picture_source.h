#pragma once

#include <QImage>
#include <QString>

/// A picture of the program as drawn, decoded from its XPM source by Qt's own XPM reader: what
/// the pictures compiled into the program must show.
inline QImage PictureSource(const QString& name)
{
    return QImage(QStringLiteral(QUILLBAR_PICTURES_DIR "/") + name + QStringLiteral(".xpm"), "XPM");
}
