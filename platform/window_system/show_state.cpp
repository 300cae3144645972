#include "platform/window_system/show_state.h"

#include "platform/window_system/x11_connection.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// WM_HINTS: nine 32-bit fields, the first the flags, the third the start state.
constexpr int kHintFields = 9;
constexpr uint32_t kStateHint = 1 << 1;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
constexpr const char* kShownWindowProperty = "quillbarShownNativeWindow";
} // namespace

void StartInCurrentState(QWidget& window)
{
    xcb_connection_t* c = X11Connection();
    if (!c || !window.windowHandle())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Qt writes the start state of a native window it makes from the window's state, and again
    // at each of its own state changes: only a window shown before (and minimized by Qt, then
    // restored by the manager) can have kept a stale one. The first show need not ask.
    if (window.property(kShownWindowProperty).toULongLong() != id) {
        window.setProperty(kShownWindowProperty, qulonglong(id));
        return;
    }
    const auto reply = X11Property(c, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, kHintFields);
    std::array<uint32_t, kHintFields> hints{};
    if (reply && reply->format == 32) {
        const int length = std::min(xcb_get_property_value_length(reply.get()), int(sizeof(hints)));
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), size_t(length));
    }
    const uint32_t state = (window.windowState() & Qt::WindowMinimized) ? kIconicState : kNormalState;
    if ((hints[0] & kStateHint) && hints[2] == state)
        return;
    hints[0] |= kStateHint;
    hints[2] = state;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kHintFields,
                        hints.data());
}
