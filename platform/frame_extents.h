#pragma once
// Stands in for the window system knowing a window's outer frame before it is shown: on X11 the
// window manager draws the frame, so it is asked for its size (_NET_REQUEST_FRAME_EXTENTS).

#include <QMargins>

class QWidget;

/// The frame the window manager will draw around the top-level window, known before the window is
/// first shown; the window itself is left as it is. No margins when no window manager answers
/// (none runs, or it does not offer the request, or the platform is not X11).
QMargins RequestFrameExtents(const QWidget& window);
