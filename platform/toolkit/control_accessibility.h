#pragma once
// Stands in for what the toolkit's windows and controls tell a screen reader: their roles and
// names, and actions that are the clicks they stand for.

#include <QAccessible>

#include <span>

class QString;
class QWidget;
class SSCheck;

/// Makes the toolkit's forms, picture buttons, 3D check boxes and editable combo boxes answer
/// screen readers through interfaces of their own. Installed once, by the first form; cheap, and
/// nothing is built until a screen reader asks.
void InstallControlAccessibility();

/// Tells screen readers that these check boxes exclude one another: they are shown as radio
/// buttons of one group with this name.
void ExposeAsExclusiveChoices(QWidget& form, const QString& groupName, std::span<SSCheck* const> boxes);
