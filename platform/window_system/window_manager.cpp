#include "platform/window_system/window_manager.h"

#include "platform/window_system/top_band.h"
#include "platform/window_system/window_frame.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
// The program's own instance: one per process, as on the old system.
constexpr uint16_t kProgramInstance = 0x1000;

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
    const QWidget* w = WindowFromHandle(handle);
    return w && index == GWL_STYLE ? WindowStyle(*w) : 0;
}

int32_t SetWindowLong(HWND handle, int index, int32_t style)
{
    QWidget* w = WindowFromHandle(handle);
    if (!w || index != GWL_STYLE)
        return 0;
    const int32_t old = WindowStyle(*w);
    SetWindowStyle(*w, style);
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
