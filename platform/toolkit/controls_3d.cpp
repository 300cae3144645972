#include "platform/toolkit/controls_3d.h"

#include "platform/toolkit/button_keys.h"

SSCommand::SSCommand(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void SSCommand::setForeColor(OleColor color)
{
    SetPaletteColor(*this, QPalette::ButtonText, color);
}

void SSCommand::keyPressEvent(QKeyEvent* event)
{
    if (!PressOnEnter(*this, *event))
        QPushButton::keyPressEvent(event);
}

SSCheck::SSCheck(QWidget* parent)
    : QCheckBox(parent)
{
}
