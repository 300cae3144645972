#include "platform/toolkit/input_box.h"

#include "platform/toolkit/dialog_title_bar.h"

#include <QApplication>
#include <QInputDialog>
#include <QLayout>

namespace {
InputBoxResponder& responder()
{
    static InputBoxResponder r;
    return r;
}
} // namespace

ScopedOverride<InputBoxResponder> OverrideInputBoxResponder(InputBoxResponder r)
{
    return {responder(), std::move(r)};
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (responder())
        return responder()(prompt, title, defaultText);
    QInputDialog box(QApplication::activeWindow(), kCloseOnlyDialogFlags);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // A fixed size as well: some window managers (openbox) keep a maximize button for anything
    // resizable, whatever the flags say.
    box.sizeHint(); // builds the box's layout, which decides its size limits
    if (box.layout())
        box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}
