#include "working_window/working_window.h"

#include "platform/window_system/window_frame.h"
#include "resources/working_window_layout.h"
#include "styling/window_styling.h"

#include <QLabel>

FormSlot<WorkingWindow> Working;

namespace layout = working_window_layout;

WorkingWindow::WorkingWindow()
    : Form(QStringLiteral("Working"), layout::kForm, BorderStyle::FixedDouble)
{
    Label1 = control<QLabel>("Label1");
    SetWindowKind(*this, WindowKind::Progress);
    // Screen readers speak a notification when it appears, wherever the focus is.
    setAccessibleRole(QAccessible::Notification);
}

void WorkingWindow::onLoad()
{
    CenterOnScreen(*this);
    SetTopmost(*this, true);
    SetDialogLook(*this);
}
