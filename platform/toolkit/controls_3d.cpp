#include "platform/toolkit/controls_3d.h"

SSCommand::SSCommand(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void SSCommand::setForeColor(OleColor color)
{
    SetPaletteColor(*this, QPalette::ButtonText, color);
}

SSCheck::SSCheck(QWidget* parent)
    : QCheckBox(parent)
{
}
