#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

/// Adds the local files dropped anywhere on the main window to the project list, in one save; the
/// last one becomes the list's text. A name with a blank is stored in double quotes, so that it
/// reaches Visual Basic as one word. What would store a name that names no usable makefile (a file
/// of another host, a name that is no valid text or holds a line break or a NUL, a folder, a device,
/// a FIFO, a link that leads nowhere) is refused, one line on standard error each. Anything else is
/// left alone: a drop of text into the list's field still types it there, always as a copy. Refused
/// while the Add button is disabled (a build runs).
class ProjectDrop final : public QObject {
public:
    ProjectDrop(QWidget& window, QLineEdit& field, const QWidget& addButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passOnAsCopy(QObject* field, QEvent* event);

    QLineEdit& m_field;
    const QWidget& m_addButton;
};
