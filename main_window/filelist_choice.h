#pragma once

#include <QObject>

class QComboBox;
class QItemSelection;

/// An entry of Filelist chosen by a screen reader's action (its "select" of a list item) goes into
/// the field, as a click on the entry does. The list's own highlight, which follows the mouse
/// and the arrow keys while it is open, chooses nothing.
class FilelistChoice final : public QObject {
public:
    explicit FilelistChoice(QComboBox& box);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void onSelectionChanged(const QItemSelection& selected);

    QComboBox& m_box;
};
