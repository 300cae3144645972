#pragma once
// Stands in for changing a window's hints (title bar, buttons, band) where it stands: Qt's
// QWidget::setWindowFlags destroys a native window and makes a new one, an unmap and a map that a
// reparenting window manager may carry out in the wrong order, leaving a hidden window shown.

#include <Qt>

class QWidget;

/// Gives the top-level window these flags, changing its native window in place once it exists.
void ChangeWindowFlags(QWidget& window, Qt::WindowFlags flags);
