#include "platform/toolkit/message_box.h"

#include "platform/toolkit/application_title.h"
#include "platform/window_system/window_frame.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxResponder& responder()
{
    static MessageBoxResponder r;
    return r;
}
} // namespace

ScopedOverride<MessageBoxResponder> OverrideMessageBoxResponder(MessageBoxResponder r)
{
    return {responder(), std::move(r)};
}

void MsgBox(const QString& text, int type, const QString& title)
{
    const QString caption = title.isEmpty() ? ApplicationTitle() : title;
    if (responder()) {
        responder()(text, type, caption);
        return;
    }
    const QMessageBox::Icon icon = type == MB_ICONINFORMATION ? QMessageBox::Information
        : type == MB_ICONEXCLAMATION                          ? QMessageBox::Warning
                                                              : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    SetWindowKind(box, WindowKind::Box);
    box.exec();
}
