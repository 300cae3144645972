#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// What the project list is built into: the main window's combo box Filelist.
class ProjectListControl {
public:
    virtual ~ProjectListControl() = default;
    /// Removes every entry.
    virtual void clear() = 0;
    /// Puts entries, in order, from a position from 0 to the number of entries on.
    virtual void insert(const QStringList& texts, int position) = 0;
    /// The text at a position, or empty text when there is no entry there.
    virtual QString entry(int position) const = 0;
    /// The number of entries.
    virtual int count() const = 0;
    /// Sets the text of the box's field.
    virtual void setCurrentText(const QString& text) = 0;
    /// The text of the box's field.
    virtual QString currentText() const = 0;
};

/// How the settings code reaches the windows it works with, set by the windows once they exist.
struct SettingsLinks {
    /// The project list control; creating (loading) its window if need be.
    std::function<ProjectListControl&()> projectList;
    /// The text of the configuration dialog's path box for "Option1".."Option3" (n = 1..3),
    /// loading the dialog hidden if it was never loaded.
    std::function<QString(int n)> pathText;
};

/// Replaces the links; a link left empty keeps its built-in fallback.
void SetSettingsLinks(SettingsLinks links);
/// The links in force.
const SettingsLinks& Links();
