#pragma once
// Stands in for the toolkit showing a window in the state it has: on X11, Qt's minimize leaves an
// iconic start state in the window's hints (WM_HINTS), which the window manager applies again at
// the next show, although the manager has restored the window since.

class QWidget;

/// Before a top-level window is shown: it starts in the state it has now (normal unless minimized).
void StartInCurrentState(QWidget& window);
