#include "platform/toolkit/input_box.h"

#include "platform/window_system/window_frame.h"

#include <QApplication>
#include <QInputDialog>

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
    QInputDialog box(QApplication::activeWindow());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.sizeHint(); // builds the box's layout, which carries its size limits
    SetWindowKind(box, WindowKind::Box);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}
