#pragma once
// Stands in for the USER window-manager calls the windows rely on: window words, styles and z-order bands.

#include "platform/window_system/frame_rule.h"

#include <cstdint>

class QWidget;

/// A window handle: a 16-bit number naming one of the program's top-level windows.
using HWND = uint16_t;

inline constexpr int GWW_HINSTANCE = -6;
inline constexpr int GWL_STYLE = -16;
inline constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
inline constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
inline constexpr unsigned SWP_NOACTIVATE = 0x10;
inline constexpr unsigned SWP_SHOWWINDOW = 0x40;

/// Gives a top-level widget a handle; handles are never reused within a run.
HWND RegisterWindow(QWidget* window);
/// Forgets a destroyed window; its handle then names no window.
void ForgetWindow(HWND handle);
/// The widget a handle names, or nullptr.
QWidget* WindowFromHandle(HWND handle);

/// GWW_HINSTANCE: the instance handle of the program that owns the window (0 for a handle never issued).
uint16_t GetWindowWord(HWND handle, int index);
/// GWL_STYLE: the window's style bits (the WS_ and DS_ values of frame_rule.h).
int32_t GetWindowLong(HWND handle, int index);
/// GWL_STYLE: replaces the window's style bits, which decide its frame; returns the old bits.
int32_t SetWindowLong(HWND handle, int index, int32_t style);
/// Moves the window into (HWND_TOPMOST) or out of (HWND_NOTOPMOST) the top-most band; with
/// SWP_SHOWWINDOW also shows it, without activating when SWP_NOACTIVATE is given. Position and
/// size are left alone, as the flags ask. Under Wayland a client cannot place itself above others,
/// so there the band change is only a request that the compositor may ignore.
bool SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags);
