#pragma once
// Stands in for the windowing toolkit's message box: modal, OK only, with an optional icon.

#include "platform/scoped_override.h"

#include <QString>

#include <functional>

/// Message types: 0 plain, 48 exclamation icon, 64 information icon (the ones this program uses).
enum MessageType : int { MB_OK = 0, MB_ICONEXCLAMATION = 48, MB_ICONINFORMATION = 64 };

/// Shows the text and waits for OK; an empty title means the application's title.
void MsgBox(const QString& text, int type, const QString& title = QString());

using MessageBoxResponder = std::function<void(const QString& text, int type, const QString& title)>;
/// Test seam: the responder receives every MsgBox (title already resolved) instead of a dialog
/// while the override lives.
ScopedOverride<MessageBoxResponder> OverrideMessageBoxResponder(MessageBoxResponder responder);
