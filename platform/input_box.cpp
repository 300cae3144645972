#include "platform/input_box.h"

#include "platform/dialog_title_bar.h"

#include <QApplication>
#include <QInputDialog>

namespace {
InputBoxResponder& responder()
{
    static InputBoxResponder r;
    return r;
}
} // namespace

void SetInputBoxResponder(InputBoxResponder r)
{
    responder() = std::move(r);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (responder())
        return responder()(prompt, title, defaultText);
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, defaultText, &ok, kCloseOnlyDialogFlags);
    return ok ? text : QString();
}
