#pragma once
// Stands in for the window system knowing a window's outer frame before it is shown: on X11 the
// window manager draws the frame, so it is asked for its size (_NET_REQUEST_FRAME_EXTENTS).

#include <QMargins>

class QWidget;

/// Asks the window manager, once per run, how large a frame it draws around a fixed top-level
/// window of the type and size of `like`; later calls do nothing. Never waits: the answer comes
/// through the event loop.
void RequestFrameExtents(const QWidget& like);
/// The frame the window manager said it draws, once its answer has come. No margins until then,
/// and where none ever comes: no window manager, one that does not offer the request or never
/// answers it, a platform other than X11.
QMargins KnownFrameExtents();
