#pragma once
// Stands in for the window system's band of top-most windows. On X11 the window manager keeps it
// (_NET_WM_STATE_ABOVE): asked by a client message while the window is shown, and written into the
// window's state before it is shown. Qt's own stay-on-top flag would make the native window anew
// at the next show; elsewhere that flag is all there is.

class QWidget;

/// Puts the top-level window into the top-most band or takes it out, leaving it shown or hidden.
void SetInTopBand(QWidget& window, bool onTop);
/// Whether the window is in the top-most band (as last set).
bool IsInTopBand(const QWidget& window);
