#pragma once
// Stands in for a spoken announcement: a sentence a screen reader speaks at once, wherever the
// focus is (Qt 6.4 has no announcement event of its own).

class QString;
class QWidget;

/// Has screen readers speak the sentence, as a notification of the window. Does nothing while
/// no screen reader listens.
void Announce(QWidget& window, const QString& sentence);
