#include "platform/toolkit/button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool PressOnEnter(QAbstractButton& button, const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier)
        return false;
    // A held key presses once, as a held Space does; the repeats are still the button's.
    if (!event.isAutoRepeat())
        button.animateClick();
    return true;
}
