#pragma once
// Stands in for the window manager keeping a window's frame as its rule says: the Motif hints
// asked for each time the window is shown (X11), and a size or maximizing that the border does
// not allow taken back.

#include "platform/window_system/frame_rule.h"

class QWidget;

/// Gives the top-level window the rule's flags and size limits, and from now on keeps its frame
/// as the rule says; a later rule replaces it. The size kept is the window's size now, or for a
/// window laid out by its layout (a box), its size when it is first shown.
void ApplyFrameRule(QWidget& window, const FrameRule& rule);
