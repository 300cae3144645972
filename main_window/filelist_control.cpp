#include "main_window/filelist_control.h"

#include <QComboBox>

void FilelistControl::clear()
{
    m_box.clear();
}

void FilelistControl::insert(const QStringList& texts, int position)
{
    if (texts.isEmpty())
        return;
    // Inserting into an empty box makes the first entry current and copies it into the field; the
    // field's text is the list owner's to set, so keep it. All at once: the box and its views then
    // take in one change rather than one an entry.
    const QString field = m_box.currentText();
    m_box.insertItems(position, texts);
    m_box.setEditText(field);
}

QString FilelistControl::entry(int position) const
{
    return position >= 0 && position < m_box.count() ? m_box.itemText(position) : QString();
}

int FilelistControl::count() const
{
    return m_box.count();
}

void FilelistControl::setCurrentText(const QString& text)
{
    // Only the field's text: the selected row of the drop-down is not what the commands use.
    m_box.setEditText(text);
}

QString FilelistControl::currentText() const
{
    return m_box.currentText();
}
