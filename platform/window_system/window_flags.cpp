#include "platform/window_system/window_flags.h"

#include <QWidget>
#include <QWindow>

void ChangeWindowFlags(QWidget& window, Qt::WindowFlags flags)
{
    if (QWindow* native = window.windowHandle()) {
        window.overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        window.setWindowFlags(flags);
    }
}
