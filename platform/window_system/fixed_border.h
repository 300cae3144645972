#pragma once
// Stands in for a fixed dialog border with a maximize box: X11 window managers maximize only a
// window that may grow, so the window may grow, and asks its manager (the Motif hints) for a frame
// without resize handles that offers moving, minimizing, maximizing and closing but no resizing.

class QWidget;

/// Keeps the top-level window's border fixed from now on while it can still be maximized: its
/// current size is its smallest, and each time it is shown the manager is asked for the frame.
void KeepBorderFixedButMaximizable(QWidget& window);
/// Whether the window's border was kept fixed that way.
bool HasFixedMaximizableBorder(const QWidget& window);
/// Asks the manager again, after Qt has written its own hints (which offer resizing) anew.
void RenewFixedBorderRequest(QWidget& window);
