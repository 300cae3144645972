#include "main_window/filelist_removal.h"

#include "settings/project_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

FilelistRemoval::FilelistRemoval(QComboBox& box)
    : QObject(&box)
    , m_box(box)
{
    m_box.view()->installEventFilter(this);
    m_box.view()->viewport()->installEventFilter(this);
    if (QLineEdit* field = m_box.lineEdit())
        field->installEventFilter(this);
}

QString FilelistRemoval::itemText()
{
    return QStringLiteral("Remove from List");
}

bool FilelistRemoval::eventFilter(QObject* watched, QEvent* event)
{
    // Before anything else: the box is gone already when its list is destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu)
        return false;
    QAbstractItemView* view = m_box.view();
    if (watched == view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeHighlighted(view->currentIndex().row());
        return true;
    }
    if (watched == view->viewport()) {
        // The open list takes any button's release as a pick, which would close it under the menu.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        if (event->type() == QEvent::ContextMenu) {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            const int row = view->indexAt(menuEvent->pos()).row();
            if (IsStoredProject(row)) {
                QMenu menu;
                const QAction* remove = menu.addAction(itemText());
                if (menu.exec(menuEvent->globalPos()) == remove)
                    removeHighlighted(row);
            }
            return true;
        }
    }
    if (watched == m_box.lineEdit() && event->type() == QEvent::ContextMenu) {
        // The field's own menu, and the item for the project whose text the field holds.
        const std::unique_ptr<QMenu> menu(m_box.lineEdit()->createStandardContextMenu());
        const int row = projectRowOf(m_box.currentText());
        const QAction* remove = nullptr;
        if (row >= 0) {
            menu->addSeparator();
            remove = menu->addAction(itemText());
        }
        if (menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos()) == remove && remove)
            RemoveProject(row);
        return true;
    }
    return false;
}

int FilelistRemoval::projectRowOf(const QString& text) const
{
    for (int row = 0; row < m_box.count(); ++row) {
        if (IsStoredProject(row) && m_box.itemText(row) == text)
            return row;
    }
    return -1;
}

void FilelistRemoval::removeHighlighted(int row)
{
    if (!IsStoredProject(row))
        return;
    RemoveProject(row);
    // Still open, fitted to the shorter list, on the entry that took the removed one's place.
    if (m_box.view()->isVisible())
        m_box.showPopup();
    if (m_box.count() > 0)
        m_box.view()->setCurrentIndex(m_box.model()->index(std::min(row, m_box.count() - 1), 0));
}
