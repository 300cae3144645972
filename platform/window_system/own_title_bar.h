#pragma once
// Stands in for the title bar a window manager draws, on Wayland where Qt's own decoration would
// be drawn instead: that one offers minimizing and maximizing on every window, and a modal box
// minimized there is out of reach under a compositor without a task list, its owner blocked.

class QWidget;

/// Gives the top-level window, drawn without Qt's decoration, a title bar of its own across its
/// top: its caption, a close button when it has one (closeButton), and a press anywhere else
/// moves the window (the compositor does the moving). The bar's height is added to the window's
/// top contents margin: a layout keeps the controls below it, a window placing its own controls
/// moves them on the change of its contents rectangle.
void GiveOwnTitleBar(QWidget& window, bool closeButton);
