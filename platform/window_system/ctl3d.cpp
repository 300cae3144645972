#include "platform/window_system/ctl3d.h"

#include "platform/window_system/control_style.h"

#include <QApplication>
#include <QPalette>
#include <QSet>
#include <QStyle>
#include <QWidget>

namespace {
struct Library {
    QSet<uint16_t> registered;
    Ctl3dObserver observer;
};

Library& library()
{
    static Library l;
    return l;
}

void notify(const char* call, unsigned argument)
{
    if (library().observer)
        library().observer(call, argument);
}

// The classic 3D scheme: grey faces lit from the top left, white fields.
QPalette threeDPalette()
{
    QPalette p;
    const QColor face(192, 192, 192);
    const QColor shadow(128, 128, 128);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(223, 223, 223));
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::Dark, shadow);
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, shadow);
    p.setColor(QPalette::Disabled, QPalette::WindowText, shadow);
    p.setColor(QPalette::Disabled, QPalette::Text, shadow);
    return p;
}

} // namespace

bool Ctl3dRegister(uint16_t instance)
{
    notify("Ctl3dRegister", instance);
    library().registered.insert(instance);
    return true;
}

bool Ctl3dAutoSubclass(uint16_t instance)
{
    notify("Ctl3dAutoSubclass", instance);
    if (!library().registered.contains(instance))
        return false;
    // The controls' style draws raised and sunken bevels from the palette's light and dark roles:
    // with this palette, the look the library gave. The program draws in it from its start
    // (UseControlStyle); where it does not, it does from here on.
    if (QStyle* style = ControlStyle())
        QApplication::setStyle(style);
    QApplication::setPalette(threeDPalette());
    return true;
}

bool Ctl3dSubclassDlgEx(HWND window, uint32_t)
{
    notify("Ctl3dSubclassDlgEx", window);
    QWidget* w = WindowFromHandle(window);
    if (!w)
        return false;
    if (QStyle* style = ControlStyle(); style && w->style() != style) {
        w->setStyle(style);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->setStyle(style);
    }
    return true;
}

bool Ctl3dUnregister(uint16_t instance)
{
    notify("Ctl3dUnregister", instance);
    return library().registered.remove(instance);
}

ScopedOverride<Ctl3dObserver> OverrideCtl3dObserver(Ctl3dObserver observer)
{
    return {library().observer, std::move(observer)};
}
