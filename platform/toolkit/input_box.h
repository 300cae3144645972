#pragma once
// Stands in for the windowing toolkit's input box: a modal prompt with a text field, OK and Cancel.

#include "platform/scoped_override.h"

#include <QString>

#include <functional>

/// Shows the prompt; returns the field's text on OK and empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText);

using InputBoxResponder = std::function<QString(const QString& prompt, const QString& title,
                                                const QString& defaultText)>;
/// Test seam: the responder answers every InputBox instead of a dialog while the override lives.
ScopedOverride<InputBoxResponder> OverrideInputBoxResponder(InputBoxResponder responder);
