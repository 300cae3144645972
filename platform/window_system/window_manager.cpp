#include "platform/window_system/window_manager.h"

#include "platform/window_system/fixed_border.h"
#include "platform/window_system/top_band.h"
#include "platform/window_system/window_flags.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
// The program's own instance: one per process, as on the old system.
constexpr uint16_t kProgramInstance = 0x1000;
constexpr const char* kModalFrameProperty = "quillbarModalFrame";

// Each style bit that a title-bar hint stands for: the style is read from and written to these.
struct StyleHint {
    int32_t style;
    Qt::WindowType hint;
};
constexpr StyleHint kStyleHints[] = {
    {WS_CAPTION, Qt::WindowTitleHint},
    {WS_SYSMENU, Qt::WindowSystemMenuHint},
    {WS_MINIMIZEBOX, Qt::WindowMinimizeButtonHint},
    {WS_MAXIMIZEBOX, Qt::WindowMaximizeButtonHint},
};

struct WindowTable {
    QHash<HWND, QPointer<QWidget>> windows;
    HWND next = 1;
};

WindowTable& table()
{
    static WindowTable t;
    return t;
}

bool issued(HWND handle)
{
    return handle != 0 && handle < table().next;
}
} // namespace

HWND RegisterWindow(QWidget* window)
{
    WindowTable& t = table();
    const HWND handle = t.next;
    // 65,000 windows in one run would wrap; hand out the last handle again rather than 0.
    if (t.next < 0xFFF0)
        ++t.next;
    t.windows.insert(handle, window);
    return handle;
}

void ForgetWindow(HWND handle)
{
    table().windows.remove(handle);
}

QWidget* WindowFromHandle(HWND handle)
{
    return table().windows.value(handle);
}

uint16_t GetWindowWord(HWND handle, int index)
{
    // A destroyed window still belonged to this program, so its instance stays answerable.
    if (index == GWW_HINSTANCE && issued(handle))
        return kProgramInstance;
    return 0;
}

int32_t GetWindowLong(HWND handle, int index)
{
    QWidget* w = WindowFromHandle(handle);
    if (!w || index != GWL_STYLE)
        return 0;
    const Qt::WindowFlags f = w->windowFlags();
    int32_t style = 0;
    for (const StyleHint& pair : kStyleHints) {
        if (f & pair.hint)
            style |= pair.style;
    }
    if (w->minimumSize() != w->maximumSize() && !HasFixedMaximizableBorder(*w))
        style |= WS_THICKFRAME;
    if (w->property(kModalFrameProperty).toBool())
        style |= DS_MODALFRAME;
    return style;
}

int32_t SetWindowLong(HWND handle, int index, int32_t style)
{
    QWidget* w = WindowFromHandle(handle);
    if (!w || index != GWL_STYLE)
        return 0;
    const int32_t old = GetWindowLong(handle, index);
    Qt::WindowFlags f = w->windowFlags() | Qt::CustomizeWindowHint;
    for (const StyleHint& pair : kStyleHints)
        f.setFlag(pair.hint, (style & pair.style) != 0);
    if (f != w->windowFlags()) {
        ChangeWindowFlags(*w, f);
        RenewFixedBorderRequest(*w); // Qt has written its own hints anew
    }
    // A modal frame is the fixed, non-resizable dialog frame: X11 window managers draw that for a
    // window whose minimum and maximum sizes agree, but then refuse to maximize it.
    const bool modalFrame = (style & DS_MODALFRAME) != 0;
    w->setProperty(kModalFrameProperty, modalFrame);
    if (modalFrame && (style & WS_MAXIMIZEBOX))
        KeepBorderFixedButMaximizable(*w);
    else if (modalFrame)
        w->setFixedSize(w->size());
    return old;
}

bool SetWindowPos(HWND handle, HWND insertAfter, int, int, int, int, unsigned flags)
{
    QWidget* w = WindowFromHandle(handle);
    if (!w)
        return false;
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        const bool onTop = insertAfter == HWND_TOPMOST;
        if (IsInTopBand(*w) != onTop)
            SetInTopBand(*w, onTop);
    }
    if (flags & SWP_SHOWWINDOW) {
        const bool noActivate = (flags & SWP_NOACTIVATE) != 0;
        const bool before = w->testAttribute(Qt::WA_ShowWithoutActivating);
        w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, before);
    }
    return true;
}
