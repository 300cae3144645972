#include "settings/memory_project_list.h"

#include <algorithm>

void MemoryProjectList::clear()
{
    m_entries.clear();
}

void MemoryProjectList::insert(const QStringList& texts, int position)
{
    qsizetype at = std::clamp<qsizetype>(position, 0, m_entries.size());
    for (const QString& text : texts)
        m_entries.insert(at++, text);
}

QString MemoryProjectList::entry(int position) const
{
    return m_entries.value(position);
}

int MemoryProjectList::count() const
{
    return int(m_entries.size());
}

void MemoryProjectList::setCurrentText(const QString& text)
{
    m_currentText = text;
}

QString MemoryProjectList::currentText() const
{
    return m_currentText;
}
