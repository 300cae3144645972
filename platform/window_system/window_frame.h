#pragma once
// Stands in for a window's style bits (its title-bar boxes and border) as the window system keeps
// them: setting them gives the window the frame its rule decides.

#include "platform/window_system/frame_rule.h"

#include <cstdint>

class QWidget;

/// The top-level window's style bits as last set (0 for a window never given any).
int32_t WindowStyle(const QWidget& window);
/// Replaces the top-level window's style bits and gives it the frame FrameRuleFor decides for
/// them on the running window system.
void SetWindowStyle(QWidget& window, int32_t style);
/// Gives the top-level window the style its kind starts with, and so its frame.
void SetWindowKind(QWidget& window, WindowKind kind);
