#pragma once
// Stands in for the toolkit's LoadPicture: a window's or control's picture from the program's resources.

#include <QPixmap>
#include <QString>

/// The XPM picture at a resource path; a null pixmap when it cannot be read.
QPixmap LoadPicture(const QString& path);
