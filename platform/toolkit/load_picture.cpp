// Stands in for the toolkit's LoadPicture: a window's or control's picture from the program's resources.
#include "platform/toolkit/load_picture.h"

#include "platform/toolkit/program_pictures.h"

#include <QImage>

#include <algorithm>

QPixmap LoadPicture(std::string_view name)
{
    const std::span<const ProgramPicture> pictures = ProgramPictures();
    const auto picture = std::find_if(pictures.begin(), pictures.end(),
                                      [name](const ProgramPicture& p) { return p.name == name; });
    if (picture == pictures.end())
        return {};
    // The pixels are already in the format pixmaps paint with, so the image wraps them where they
    // lie in the program, and the pixmap shares them: nothing is decoded, converted or copied.
    const QImage image(reinterpret_cast<const uchar*>(picture->pixels), picture->width, picture->height,
                       picture->width * qsizetype(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}
