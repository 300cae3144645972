#pragma once
// Stands in for changing a window's hints (title bar, buttons, band) where it stands: Qt's
// QWidget::setWindowFlags destroys a native window and makes a new one, an unmap and a map that a
// reparenting window manager may carry out in the wrong order, leaving a hidden window shown.

#include <Qt>

class QWidget;

/// Gives the top-level window these flags, changing its native window in place once it exists.
void ChangeWindowFlags(QWidget& window, Qt::WindowFlags flags);

/// What a title bar holds besides the caption: never a minimize or maximize box.
enum class TitleBar { CaptionOnly, CloseButtonOnly };

/// The flags of a top-level window with that title bar.
constexpr Qt::WindowFlags TitleBarFlags(TitleBar bar)
{
    const Qt::WindowFlags caption = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return bar == TitleBar::CloseButtonOnly ? caption | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                            : caption;
}

/// Gives the top-level window that title bar in place of the one it has.
void SetTitleBar(QWidget& window, TitleBar bar);
