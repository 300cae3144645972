#pragma once
// The title bar of the program's modal boxes (message and input boxes): a caption and a close
// button, no minimize or maximize box.

#include "platform/window_system/window_flags.h"

/// Window flags of a modal box whose title bar holds only the close button.
inline constexpr Qt::WindowFlags kCloseOnlyDialogFlags = Qt::Dialog | TitleBarFlags(TitleBar::CloseButtonOnly);
