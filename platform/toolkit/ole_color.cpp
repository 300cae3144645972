#include "platform/toolkit/ole_color.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {
// Windows' system colour indexes that have a counterpart in Qt's palette roles.
QPalette::ColorRole roleOfSystemColor(uint32_t index)
{
    switch (index) {
    case 5: return QPalette::Base;            // window background
    case 8: return QPalette::Text;            // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 16: return QPalette::Dark;           // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;          // button highlight
    default: return QPalette::Button;         // 15, button face, and anything unknown
    }
}
} // namespace

QColor ToQColor(OleColor color)
{
    if (color & 0x80000000u)
        return QApplication::palette().color(roleOfSystemColor(color & 0xFFFFu));
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void SetPaletteColor(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, OleColor color)
{
    const QPalette& current = widget.palette();
    QPalette p = current;
    const QColor shown = ToQColor(color);
    for (const QPalette::ColorRole role : roles)
        p.setColor(role, shown);
    // A palette set already with these colours stays: setting it again would only go down to
    // every control inside once more.
    if (widget.testAttribute(Qt::WA_SetPalette) && p == current && p.resolveMask() == current.resolveMask())
        return;
    // Each change of a widget's palette goes down to every control inside it (a combo box's field,
    // list and buttons): one for all the roles.
    widget.setPalette(p);
}
