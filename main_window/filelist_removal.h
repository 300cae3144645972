#pragma once

#include <QObject>

class QComboBox;

/// Takes projects of QBAR.INI off the list from Filelist: Delete on the highlighted entry of the
/// open list, or "Remove from List" in the context menu of an entry or of the field. Visual
/// Basic's recent files get neither.
class FilelistRemoval final : public QObject {
public:
    explicit FilelistRemoval(QComboBox& box);

    /// The caption of the menu item.
    static QString itemText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeHighlighted(int row);
    /// The row of the first project of QBAR.INI with this text, or -1.
    int projectRowOf(const QString& text) const;

    QComboBox& m_box;
};
