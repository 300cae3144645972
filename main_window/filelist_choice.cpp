#include "main_window/filelist_choice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTimer>

FilelistChoice::FilelistChoice(QComboBox& box)
    : QObject(&box)
    , m_box(box)
{
    connect(m_box.view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FilelistChoice::onSelectionChanged);
    m_box.view()->installEventFilter(this);
}

bool FilelistChoice::eventFilter(QObject*, QEvent* event)
{
    // The closed list highlights nothing, so that choosing even the entry it last showed counts.
    // Only after the hide has been handled: a click's pick is read from the highlight after the
    // list has closed. Only the list is watched, and the box is not touched here: the list is
    // hidden as it is destroyed, when the box is gone already (and the timer with this object).
    if (event->type() == QEvent::Hide) {
        QTimer::singleShot(0, this, [this] {
            if (!m_box.view()->isVisible())
                m_box.view()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        });
    }
    return false;
}

void FilelistChoice::onSelectionChanged(const QItemSelection& selected)
{
    // The mouse and the keys move the list's current entry together with its selection; a screen
    // reader's action selects an entry and leaves the current one where it was.
    const QModelIndexList rows = selected.indexes();
    if (rows.size() != 1 || rows.front() == m_box.view()->currentIndex())
        return;
    const int row = rows.front().row();
    m_box.hidePopup();
    m_box.setCurrentIndex(row);
    // The field takes the entry's text even when the box's current row already was this one.
    m_box.setEditText(m_box.itemText(row));
}
