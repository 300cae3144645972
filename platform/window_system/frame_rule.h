#pragma once
// Stands in for the window manager's rules for a window's frame: from the window's style (its
// title-bar boxes and border) and the window system, the one decision of its flags, its size
// limits and what the frame's keeper takes back. The other window-system files carry it out.

#include "platform/scoped_override.h"

#include <Qt>

#include <cstdint>

inline constexpr int32_t WS_POPUP = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t DS_MODALFRAME = 0x80;
inline constexpr int32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr int32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr int32_t WS_THICKFRAME = 0x00040000;
inline constexpr int32_t WS_SYSMENU = 0x00080000;
inline constexpr int32_t WS_CAPTION = 0x00C00000;

/// The program's kinds of window, each with the style it starts with.
enum class WindowKind {
    Main,     ///< the tool window: minimize, maximize and close boxes, a fixed border
    Dialog,   ///< a window of settings: a close box only, a fixed border
    Box,      ///< a modal message or input box owned by the active window: a close box only
    Progress, ///< a note that a build runs: a caption only
};

/// The style a window of that kind starts with.
constexpr int32_t StyleOfKind(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Main: return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    case WindowKind::Dialog: return WS_CAPTION | WS_SYSMENU;
    case WindowKind::Box: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case WindowKind::Progress: return WS_CAPTION;
    }
    return WS_CAPTION;
}

/// Where the windows are shown: each draws and sizes frames its own way.
enum class WindowSystem {
    X11,     ///< a window manager draws the frame and obeys the size limits and the Motif hints
    Wayland, ///< the compositor or Qt's own decoration draws it; Qt's decoration offers
             ///< minimizing and maximizing on every window, and a maximized window must take
             ///< exactly the size the compositor gives it
    Other,   ///< no window manager (offscreen): as X11, without its hints
};

/// The window system of the running application (Qt's platform plugin).
WindowSystem CurrentWindowSystem();
/// Test seam: CurrentWindowSystem() answers this while the override lives.
ScopedOverride<WindowSystem*> OverrideWindowSystem(WindowSystem* system);

/// How large the window may be made.
enum class SizeLimits {
    Free,           ///< any size
    Fixed,          ///< exactly its size
    AtLeastItsSize, ///< its size or larger, so that any size it is given is taken
};

/// What the window manager is asked for through the Motif hints (X11).
struct MotifFrame {
    bool wanted = false;         ///< whether the hints are written at all
    bool offerMaximize = false;  ///< the maximize function and box
    bool offerMinimize = false;  ///< the minimize function and box
    bool offerClose = false;     ///< the close function
    bool title = false;          ///< a title bar
    bool menu = false;           ///< a window menu
    /// Asked again with resizing offered (still without resize handles) when the manager
    /// publishes no maximizing for the window: some (openbox) maximize only what they may resize.
    bool offerResizingForMaximize = false;
};

/// When a size the window is given while it is neither maximized nor full screen is taken back.
enum class SizeTakeBack { Never, WhenResizingOffered, Always };

/// A title bar the window draws itself in place of Qt's decoration.
enum class OwnTitleBar { None, Caption, CaptionAndClose };

/// Everything a window of a style gets on a window system.
struct FrameRule {
    Qt::WindowFlags flags;
    SizeLimits limits = SizeLimits::Fixed;
    MotifFrame motif;
    SizeTakeBack sizeTakeBack = SizeTakeBack::Never;
    /// Whether a maximizing or full screen is taken back at once (asking for the normal state).
    bool takeBackMaximize = false;
    /// The title bar the window draws itself, if any; its flags then ask for no decoration.
    OwnTitleBar ownTitleBar = OwnTitleBar::None;
};

/// The one decision of a window's frame, from its style and the window system.
FrameRule FrameRuleFor(int32_t style, WindowSystem system);
