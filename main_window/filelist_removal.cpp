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
    m_box.installEventFilter(this);
    m_box.view()->installEventFilter(this);
    m_box.view()->viewport()->installEventFilter(this);
    if (QLineEdit* field = m_box.lineEdit())
        field->installEventFilter(this);
}

QString FilelistRemoval::itemText()
{
    return QStringLiteral("Remove from List");
}

namespace {
// Shift+F10 asks for the context menu as the menu key does; Qt turns only the menu key into a
// context-menu event.
bool isMenuShortcut(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
}
} // namespace

bool FilelistRemoval::eventFilter(QObject* watched, QEvent* event)
{
    // Before anything else: the box is gone already when its list is destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu)
        return false;
    QAbstractItemView* view = m_box.view();
    QLineEdit* field = m_box.lineEdit();
    if (watched == view && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeHighlighted(view->currentIndex().row());
        return true;
    }
    // The keyboard's menu in the open list is the highlighted entry's; the keys reach the list,
    // the mouse's menu its viewport.
    if (watched == view && (isMenuShortcut(event) || type == QEvent::ContextMenu)) {
        const QModelIndex current = view->currentIndex();
        offerEntryRemoval(current.row(), view->viewport()->mapToGlobal(view->visualRect(current).center()));
        return true;
    }
    if (watched == view->viewport()) {
        // The open list takes any button's release as a pick, which would close it under the menu.
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        if (type == QEvent::ContextMenu) {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            offerEntryRemoval(view->indexAt(menuEvent->pos()).row(), menuEvent->globalPos());
            return true;
        }
    }
    // The field's menu: the mouse's comes to the field, the keyboard's to the box, which has the
    // focus and would hand it to the field past this filter.
    if (field && (watched == field || watched == &m_box)) {
        if (type == QEvent::ContextMenu) {
            offerFieldRemoval(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (isMenuShortcut(event)) {
            offerFieldRemoval(field->mapToGlobal(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
            return true;
        }
    }
    return false;
}

void FilelistRemoval::offerEntryRemoval(int row, const QPoint& where)
{
    if (!IsStoredProject(row))
        return;
    QMenu menu;
    const QAction* remove = menu.addAction(itemText());
    if (menu.exec(where) == remove)
        removeHighlighted(row);
}

void FilelistRemoval::offerFieldRemoval(const QPoint& where)
{
    // The field's own menu, and the item for the project whose text the field holds.
    const std::unique_ptr<QMenu> menu(m_box.lineEdit()->createStandardContextMenu());
    const int row = projectRowOf(m_box.currentText());
    const QAction* remove = nullptr;
    if (row >= 0) {
        menu->addSeparator();
        remove = menu->addAction(itemText());
    }
    if (menu->exec(where) == remove && remove)
        RemoveProject(row);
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
