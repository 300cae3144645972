#pragma once
// Stands in for the toolkit's LoadPicture: a window's or control's picture from the program's resources.

#include <QPixmap>

#include <string_view>

/// The program's picture of that name (its XPM source's base name); a null pixmap when there is none.
QPixmap LoadPicture(std::string_view name);
