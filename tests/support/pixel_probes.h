#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>

#include <initializer_list>

/// One pixel of a painted window and the colour it must have.
struct PixelProbe {
    int x, y;
    QColor color;
};

/// The colours of the panel frame's parts.
namespace frame_colors {
inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kDark(128, 128, 128);
inline const QColor kPlate(192, 192, 192);
} // namespace frame_colors

/// The probes the image does not match, one "x,y is #colour" each; empty when all match.
inline QString WrongPixels(const QImage& image, std::initializer_list<PixelProbe> probes)
{
    QStringList wrong;
    for (const PixelProbe& p : probes) {
        if (image.pixelColor(p.x, p.y) != p.color)
            wrong << QStringLiteral("%1,%2 is %3").arg(p.x).arg(p.y).arg(image.pixelColor(p.x, p.y).name());
    }
    return wrong.join(QStringLiteral("; "));
}
