#pragma once

#include <QObject>

class QComboBox;

/// Marks the entries of Filelist whose makefile is known to be gone, greyed with a tooltip, their
/// text unchanged. It looks each time the list is opened, never while the window starts.
class FilelistMarks final : public QObject {
public:
    explicit FilelistMarks(QComboBox& box);

    /// The tooltip of a marked entry.
    static QString tooltipText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markEntries();

    QComboBox& m_box;
};
