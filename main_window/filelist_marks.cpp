#include "main_window/filelist_marks.h"

#include "project_makefile/makefile_name.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPalette>

FilelistMarks::FilelistMarks(QComboBox& box)
    : QObject(&box)
    , m_box(box)
{
    // The open list is the view's popup frame; it is shown each time the list opens.
    m_box.view()->parentWidget()->installEventFilter(this);
}

QString FilelistMarks::tooltipText()
{
    return QStringLiteral("This makefile cannot be found");
}

bool FilelistMarks::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show)
        markEntries();
    return false;
}

void FilelistMarks::markEntries()
{
    const QColor grey = m_box.palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < m_box.count(); ++row) {
        const bool gone = MakefileKnownMissing(m_box.itemText(row));
        m_box.setItemData(row, gone ? QVariant(grey) : QVariant(), Qt::ForegroundRole);
        m_box.setItemData(row, gone ? QVariant(tooltipText()) : QVariant(), Qt::ToolTipRole);
    }
}
