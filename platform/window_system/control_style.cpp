// Stands in for the window system's drawing of its standard controls.
#include "platform/window_system/control_style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

QStyle* ControlStyle()
{
    // Compiled into every Qt build, so it is always there.
    static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    return style;
}

void UseControlStyle()
{
    if (QStyle* style = ControlStyle())
        QApplication::setStyle(style);
}
