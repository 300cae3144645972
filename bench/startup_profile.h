#pragma once
// The settings folder the start-up benchmarks start quillbar with: their own, never the user's;
// and the pointer out of both programs' way.

#include "bench/profile_fixtures.h"
#include "tests/support/profile_sandbox.h"

#include <QtGlobal>

#include <X11/Xlib.h>

/// Keeps the pointer in the screen's bottom right corner, where neither program's window is: a
/// window that appears under it has Qt ask the server about the pointer's devices before its first
/// frame, which would time where the window is rather than what the program does. The connection
/// stays open: Xvfb resets, and puts the pointer back in the middle, when its last client leaves.
class PointerAside final {
public:
    PointerAside()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        XWarpPointer(m_display, None, RootWindow(m_display, screen), 0, 0, 0, 0,
                     DisplayWidth(m_display, screen) - 1, DisplayHeight(m_display, screen) - 1);
        XSync(m_display, False);
    }
    ~PointerAside()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    PointerAside(const PointerAside&) = delete;
    PointerAside& operator=(const PointerAside&) = delete;

private:
    Display* m_display;
};

/// A QBAR.INI of 20 projects and a VB.INI in a settings folder of its own, Qt on X11, and the
/// pointer aside.
class StartupProfile final {
public:
    static constexpr int kProjects = 20;

    StartupProfile()
    {
        m_sandbox.write(QStringLiteral("VB.INI"), TypicalVbIni());
        m_sandbox.write(QStringLiteral("QBAR.INI"), SettingsWithProjects(kProjects));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

private:
    ProfileSandbox m_sandbox;
    PointerAside m_pointerAside;
};
