#pragma once

#include "settings/settings_links.h"

#include <QStringList>

/// A project list held in memory: what the settings code fills while no window is linked, and in tests.
class MemoryProjectList final : public ProjectListControl {
public:
    /// Removes every entry.
    void clear() override;
    /// Puts entries from a position on; one outside 0 to the number of entries is taken as the nearest end.
    void insert(const QStringList& texts, int position) override;
    /// The text at a position, or empty text when there is no entry there.
    QString entry(int position) const override;
    /// The number of entries.
    int count() const override;
    /// Sets the current text.
    void setCurrentText(const QString& text) override;
    /// The current text.
    QString currentText() const override;
    /// Every entry, in order.
    const QStringList& entries() const { return m_entries; }

private:
    QStringList m_entries;
    QString m_currentText;
};
