#pragma once
// Stands in for the outside 3D command button and 3D check box components.

#include "platform/toolkit/ole_color.h"

#include <QCheckBox>
#include <QPushButton>

/// A raised push button whose caption can take its own colour.
class SSCommand final : public QPushButton {
    Q_OBJECT
public:
    explicit SSCommand(QWidget* parent = nullptr);
    /// Sets the caption's colour.
    void setForeColor(OleColor color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// A check box with a sunken 3D box; clicked() reports the user's clicks only.
class SSCheck final : public QCheckBox {
    Q_OBJECT
public:
    explicit SSCheck(QWidget* parent = nullptr);
    /// Whether the box is checked.
    bool value() const { return isChecked(); }
    /// Checks or unchecks the box without raising clicked().
    void setValue(bool checked) { setChecked(checked); }
};
