#pragma once

#include "settings/settings_links.h"

class QComboBox;

/// The project list's operations on the main window's combo box Filelist.
class FilelistControl final : public ProjectListControl {
public:
    explicit FilelistControl(QComboBox& box) : m_box(box) {}

    void clear() override;
    void insert(const QStringList& texts, int position) override;
    QString entry(int position) const override;
    int count() const override;
    void setCurrentText(const QString& text) override;
    QString currentText() const override;

private:
    QComboBox& m_box;
};
