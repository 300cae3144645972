#include "platform/window_system/frame_rule.h"

#include <QGuiApplication>

namespace {
WindowSystem*& systemOverride()
{
    static WindowSystem* system = nullptr;
    return system;
}

Qt::WindowFlags flagsOf(int32_t style)
{
    // A pop-up is owned by the active window: Qt keeps such a window above its owner.
    Qt::WindowFlags f = (style & WS_POPUP) ? Qt::Dialog : Qt::Window;
    f |= Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        f |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}
} // namespace

WindowSystem CurrentWindowSystem()
{
    if (const WindowSystem* system = systemOverride())
        return *system;
    const QString platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("xcb"))
        return WindowSystem::X11;
    // "wayland", "wayland-egl" and the like.
    if (platform.startsWith(QStringLiteral("wayland")))
        return WindowSystem::Wayland;
    return WindowSystem::Other;
}

ScopedOverride<WindowSystem*> OverrideWindowSystem(WindowSystem* system)
{
    return {systemOverride(), system};
}

FrameRule FrameRuleFor(int32_t style, WindowSystem system)
{
    FrameRule rule;
    rule.flags = flagsOf(style);
    const bool maximizable = (style & WS_MAXIMIZEBOX) != 0;
    if (style & WS_THICKFRAME) {
        rule.limits = SizeLimits::Free;
        return rule;
    }
    if (system == WindowSystem::Wayland) {
        // Qt's decoration maximizes any window, whatever it asks for, and a maximized window must
        // take the compositor's size exactly: a window with a largest size would end the program
        // with a protocol error at its next frame. So it takes any size it is given, and the size
        // and, where the border allows none, the maximizing are taken back.
        rule.limits = SizeLimits::AtLeastItsSize;
        rule.sizeTakeBack = SizeTakeBack::Always;
        rule.takeBackMaximize = !maximizable;
        // Qt's decoration offers minimizing and maximizing whatever the style says, and a window
        // minimized there may never come back (a compositor without a task list): a modal box
        // leaves its owner blocked, "Working" stays away until the next build. A window without
        // both boxes has a title bar of its own, offering what its style offers.
        // (Qt drops the frameless hint from flags that name any button.)
        constexpr int32_t kBothBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        if ((style & kBothBoxes) != kBothBoxes) {
            rule.ownTitleBar = (style & WS_SYSMENU) ? OwnTitleBar::CaptionAndClose : OwnTitleBar::Caption;
            rule.flags = (rule.flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint;
        }
        return rule;
    }
    if (!maximizable) {
        // Some window managers (openbox) offer maximizing for anything resizable, whatever the
        // flags say.
        rule.limits = SizeLimits::Fixed;
        return rule;
    }
    // A fixed border with a maximize box: X11 window managers maximize only a window that may
    // grow, so it may, and the manager is asked for a frame without resize handles.
    rule.limits = SizeLimits::AtLeastItsSize;
    rule.motif = {.wanted = true,
                  .offerMaximize = true,
                  .offerMinimize = (style & WS_MINIMIZEBOX) != 0,
                  .offerClose = (style & WS_SYSMENU) != 0,
                  .title = (style & WS_CAPTION) != 0,
                  .menu = (style & WS_SYSMENU) != 0,
                  .offerResizingForMaximize = true};
    rule.sizeTakeBack = SizeTakeBack::WhenResizingOffered;
    return rule;
}
