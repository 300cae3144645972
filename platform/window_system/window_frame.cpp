#include "platform/window_system/window_frame.h"

#include "platform/window_system/frame_keeper.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kStyleProperty = "quillbarWindowStyle";
} // namespace

int32_t WindowStyle(const QWidget& window)
{
    return window.property(kStyleProperty).toInt();
}

void SetWindowStyle(QWidget& window, int32_t style)
{
    window.setProperty(kStyleProperty, style);
    ApplyFrameRule(window, FrameRuleFor(style, CurrentWindowSystem()));
}

void SetWindowKind(QWidget& window, WindowKind kind)
{
    SetWindowStyle(window, StyleOfKind(kind));
}
