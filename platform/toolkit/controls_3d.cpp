#include "platform/toolkit/controls_3d.h"

SSCommand::SSCommand(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void SSCommand::setForeColor(OleColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, ToQColor(color));
    setPalette(p);
}

SSCheck::SSCheck(QWidget* parent)
    : QCheckBox(parent)
{
}
