#include "working_window/working_window.h"

#include "platform/form_layout.h"
#include "resources/working_window_layout.h"
#include "styling/window_styling.h"

#include <QLabel>

FormSlot<WorkingWindow> Working;

namespace layout = working_window_layout;

WorkingWindow::WorkingWindow()
    : Form(QStringLiteral("Working"), QString::fromUtf8(layout::kCaption), layout::kClientWidth,
           layout::kClientHeight, BorderStyle::FixedDouble)
{
    setBackColor(layout::kBackColor);
    BuildControls(*this, layout::kControls);
    Label1 = control<QLabel>("Label1");
    // A progress note, not a window to work in: no minimize or maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void WorkingWindow::onLoad()
{
    CenterOnScreen(*this);
    SetTopmost(*this, true);
    SetDialogLook(*this);
}
