#pragma once
// Stands in for the toolkit's buttons' keys: Enter presses a focused button, as Space does.

class QAbstractButton;
class QKeyEvent;

/// Presses the button, as a click is played, when the key is Enter (either one, no modifier);
/// says whether the key was the button's.
bool PressOnEnter(QAbstractButton& button, const QKeyEvent& event);
