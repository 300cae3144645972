#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

/// Adds the local files dropped anywhere on the main window to the project list, in one save; the
/// last one becomes the list's text. Anything else is left alone: a drop of text into the list's
/// field still types it there. Refused while the Add button is disabled (a build runs).
class ProjectDrop final : public QObject {
public:
    ProjectDrop(QWidget& window, QLineEdit& field, const QWidget& addButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& m_addButton;
};
