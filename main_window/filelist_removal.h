#pragma once

#include <QObject>

class QComboBox;
class QPoint;

/// Takes projects of QBAR.INI off the list from Filelist: Delete on the highlighted entry of the
/// open list, or "Remove from List" in the context menu of an entry or of the field, from the
/// mouse, the menu key or Shift+F10. Visual Basic's recent files get neither.
class FilelistRemoval final : public QObject {
public:
    explicit FilelistRemoval(QComboBox& box);

    /// The caption of the menu item.
    static QString itemText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The menu of an entry of the open list, if it is a project of QBAR.INI.
    void offerEntryRemoval(int row, const QPoint& where);
    /// The field's own menu, with the item when the field holds a project of QBAR.INI.
    void offerFieldRemoval(const QPoint& where);
    void removeHighlighted(int row);
    /// The row of the first project of QBAR.INI with this text, or -1.
    int projectRowOf(const QString& text) const;

    QComboBox& m_box;
};
